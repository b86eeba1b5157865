#!/usr/bin/python3
"""Runs a program against emulated USB printers: umockdev's testbed gives it the devices in
sysfs and udev, and this process answers the usbdevfs ioctls that libusb sends to their nodes.

    usb-emulator.py DEVICES.json PROGRAM [ARGS...]

The program runs with libumockdev-preload and inherits this process's standard streams; this
process ends with the program's exit status. With USB_EMULATOR_DEBUG set, every request is
written to standard error. DEVICES describes the devices:

  {"devices": [{"bus": 1, "address": 2, "vendor": 0x1234, "product": 0x5678,
                "manufacturer": "Velmora", "productName": "QX-100", "serial": "S1" (or absent),
                "portPath": "1-1", "deviceId": "MFG:Velmora;MDL:QX-100;DES:...;FWVER:1.00;",
                "interfaces": [7] (classes, one interface each; 7 is the printer),
                "portStatus": 24, "bulkOut": "FILE" (received bytes appended),
                "stallAfter": N, "unplugAfter": N, "hangAfter": N (bulk OUT bytes before the
                fault), "resetLog": "FILE" (one line per soft reset), "mode": "000" (node mode)}]}
"""
import errno
import json
import os
import struct
import subprocess
import sys

import ctypes

import gi

gi.require_version("UMockdev", "1.0")
from gi.repository import GLib, UMockdev  # noqa: E402


def ioc(direction, number, size):
    return (direction << 30) | (size << 16) | (ord("U") << 8) | number


READ, WRITE = 2, 1
SUBMITURB = ioc(READ, 10, 56)
DISCARDURB = ioc(0, 11, 0)
REAPURB = ioc(WRITE, 12, 8)
REAPURBNDELAY = ioc(WRITE, 13, 8)
CLAIMINTERFACE = ioc(READ, 15, 4)
RELEASEINTERFACE = ioc(READ, 16, 4)
SETINTERFACE = ioc(READ, 4, 8)
GETDRIVER = ioc(WRITE, 8, 260)
IOCTL = ioc(READ | WRITE, 18, 16)
RESET = ioc(0, 20, 0)
CLEAR_HALT = ioc(READ, 21, 4)
GET_CAPABILITIES = ioc(READ, 26, 4)
DISCONNECT_CLAIM = ioc(READ, 27, 264)
# No USBFS_CAP_MMAP: libusb then allocates its buffers itself.
CAPS = 0x01 | 0x02 | 0x04  # zero packet, bulk continuation, no packet size limit

URB_CONTROL, URB_BULK = 2, 3

ctypes.pythonapi.PyCapsule_GetPointer.restype = ctypes.c_void_p
ctypes.pythonapi.PyCapsule_GetPointer.argtypes = [ctypes.py_object, ctypes.c_char_p]


def raw(data):
    """All bytes of an UMockdevIoctlData: its data field read through its C struct (a GObject,
    then the data pointer and its length), as the binding's field stops at the first zero."""
    address = ctypes.pythonapi.PyCapsule_GetPointer(data.__gpointer__, None)
    pointer = ctypes.c_void_p.from_address(address + 24).value
    length = ctypes.c_int.from_address(address + 32).value
    return ctypes.string_at(pointer, length) if pointer and length > 0 else b""


def device_descriptor(d):
    has_serial = "serial" in d
    return struct.pack("<BBHBBBBHHHBBBB", 18, 1, 0x0200, 0, 0, 0, 64, d["vendor"], d["product"],
                       0x0100, 1, 2, 3 if has_serial else 0, 1)


def config_descriptor(d):
    body = b""
    for number, cls in enumerate(d.get("interfaces", [7])):
        endpoints = [(0x01 + number * 2, 2, 512), (0x82 + number * 2, 2, 512)]
        body += struct.pack("<BBBBBBBBB", 9, 4, number, 0, len(endpoints), cls,
                            1 if cls == 7 else 0, 2 if cls == 7 else 0, 0)
        for address, attributes, size in endpoints:
            body += struct.pack("<BBBBHB", 7, 5, address, attributes, size, 0)
    return struct.pack("<BBHBBBBB", 9, 2, 9 + len(body), len(d.get("interfaces", [7])), 1, 0,
                       0xC0, 50) + body


def string_descriptor(text):
    encoded = text.encode("utf-16-le")
    return bytes([2 + len(encoded), 3]) + encoded


class Device:
    def __init__(self, info):
        self.info = info
        self.pending = []  # addresses of completed URBs, to be reaped
        self.in_flight = set()  # addresses of URBs that never complete
        self.sent = 0
        self.unplugged = False
        self.claimed = set()

    def strings(self, index):
        if index == 0:
            return bytes([4, 3, 0x09, 0x04])
        names = {1: self.info.get("manufacturer", ""), 2: self.info.get("productName", ""),
                 3: self.info.get("serial", "")}
        return string_descriptor(names.get(index, ""))

    def control(self, setup, data_out):
        """The answer to a control transfer: (status, bytes for an IN transfer)."""
        request_type, request, value, index, length = struct.unpack("<BBHHH", setup)
        if request_type == 0x80 and request == 6 and value >> 8 == 3:
            return 0, self.strings(value & 0xFF)[:length]
        if request_type == 0x80 and request == 6 and value >> 8 == 1:
            return 0, device_descriptor(self.info)[:length]
        if request_type & 0x60 == 0x20 and request == 0 and request_type & 0x80:
            text = self.info.get("deviceId", "").encode()
            return 0, (struct.pack(">H", len(text) + 2) + text)[:length]
        if request_type & 0x60 == 0x20 and request == 1 and request_type & 0x80:
            return 0, bytes([self.info.get("portStatus", 0x18)])
        if request_type & 0x60 == 0x20 and request == 2:
            log = self.info.get("resetLog")
            if log:
                with open(log, "a") as out:
                    out.write("soft reset\n")
            return 0, b""
        return -errno.EPIPE, b""

    def bulk_out(self, data):
        """status for a bulk OUT transfer of data, None when it never completes."""
        limit = {key: self.info[key] for key in ("stallAfter", "unplugAfter", "hangAfter")
                 if key in self.info}
        for key, after in limit.items():
            if self.sent + len(data) > after:
                keep = max(0, after - self.sent)
                self.append(data[:keep])
                if key == "stallAfter":
                    return -errno.EPIPE, keep
                if key == "unplugAfter":
                    self.unplugged = True
                    return -errno.ENODEV, keep
                return None, keep
        self.append(data)
        return 0, len(data)

    def append(self, data):
        self.sent += len(data)
        if self.info.get("bulkOut") and data:
            with open(self.info["bulkOut"], "ab") as out:
                out.write(data)

    def handle(self, client):
        request = client.get_request()
        arg = client.get_arg()
        if os.environ.get("USB_EMULATOR_DEBUG"):
            sys.stderr.write(f"ioctl {request:#x} arg {raw(arg).hex()} pending {len(self.pending)}\n")
        if self.unplugged:
            client.complete(-1, errno.ENODEV)
            return True
        if request == GET_CAPABILITIES:
            caps = arg.resolve(0, 4)
            caps.update(0, struct.pack("<I", CAPS))
            client.complete(0, 0)
        elif request in (CLAIMINTERFACE, RELEASEINTERFACE):
            number = struct.unpack("<I", raw(arg.resolve(0, 4)))[0]
            if request == CLAIMINTERFACE:
                self.claimed.add(number)
            else:
                self.claimed.discard(number)
            client.complete(0, 0)
        elif request in (SETINTERFACE, RESET, CLEAR_HALT):
            client.complete(0, 0)
        elif request in (GETDRIVER, IOCTL):
            client.complete(-1, errno.ENODATA)
        elif request == SUBMITURB:
            self.submit(client, arg)
        elif request in (REAPURB, REAPURBNDELAY):
            if not self.pending:
                client.complete(-1, errno.EAGAIN)
            else:
                address = self.pending.pop(0)
                out = arg.resolve(0, 8)
                out.update(0, struct.pack("<Q", address))
                client.complete(0, 0)
        elif request == DISCARDURB:
            # Only a URB still in flight can be cancelled; it is then reaped as cancelled.
            address = struct.unpack("<Q", raw(arg))[0]
            if address not in self.in_flight:
                client.complete(-1, errno.EINVAL)
            else:
                self.in_flight.discard(address)
                arg.resolve(0, 56).update(4, struct.pack("<i", -errno.ENOENT))
                self.pending.append(address)
                client.complete(0, 0)
        else:
            return False
        return True

    def submit(self, client, arg):
        address = struct.unpack("<Q", raw(arg))[0]
        urb = arg.resolve(0, 56)
        kind, endpoint = raw(urb)[0], raw(urb)[1]
        length = struct.unpack("<i", raw(urb)[24:28])[0]
        buffer = urb.resolve(16, length) if length > 0 else None
        if kind == URB_CONTROL:
            setup = raw(buffer)[:8]
            status, answer = self.control(setup, raw(buffer)[8:])
            if answer:
                buffer.update(8, answer)
            actual = len(answer) if setup[0] & 0x80 else max(0, length - 8)
        elif kind == URB_BULK and not endpoint & 0x80 and (endpoint - 1) // 2 not in self.claimed:
            # The kernel refuses transfers on an interface the program has not claimed.
            client.complete(-1, errno.EINVAL)
            return
        elif kind == URB_BULK and not endpoint & 0x80:
            status, actual = self.bulk_out(raw(buffer) if buffer else b"")
            if self.unplugged:
                client.complete(-1, errno.ENODEV)
                return
        else:
            status, actual = -errno.EPIPE, 0
        urb.update(4, struct.pack("<i", status if status is not None else 0))
        urb.update(28, struct.pack("<i", actual))
        client.complete(0, 0)
        if status is None:
            self.in_flight.add(address)
        else:
            self.pending.append(address)


def main():
    described = json.load(open(sys.argv[1]))
    program = sys.argv[2:]
    testbed = UMockdev.Testbed.new()
    root = testbed.get_root_dir()
    handlers = []
    for d in described["devices"]:
        bus, address = d.get("bus", 1), d["address"]
        node = f"/dev/bus/usb/{bus:03d}/{address:03d}"
        attributes = ["busnum", f"{bus}\n", "devnum", f"{address}\n",
                      "idVendor", f"{d['vendor']:04x}\n", "idProduct", f"{d['product']:04x}\n",
                      "speed", "480\n", "bConfigurationValue", "1\n",
                      "manufacturer", d.get("manufacturer", "") + "\n",
                      "product", d.get("productName", "") + "\n",
                      "dev", f"189:{(bus - 1) * 128 + address - 1}\n"]
        if "serial" in d:
            attributes += ["serial", d["serial"] + "\n"]
        interfaces = ":" + ":".join(f"{c:02x}0000" for c in d.get("interfaces", [7])) + ":"
        syspath = testbed.add_device(
            "usb", d.get("portPath", f"{bus}-{address}"), None, attributes,
            ["DEVNAME", node, "DEVTYPE", "usb_device", "BUSNUM", f"{bus:03d}",
             "DEVNUM", f"{address:03d}", "ID_USB_INTERFACES", interfaces])
        testbed.set_attribute_binary(syspath, "descriptors",
                                     device_descriptor(d) + config_descriptor(d))
        os.makedirs(os.path.dirname(root + node), exist_ok=True)
        open(root + node, "wb").close()
        device = Device(d)
        handler = UMockdev.IoctlBase()
        handler.connect("handle-ioctl", lambda _h, client, dev=device: dev.handle(client))
        testbed.attach_ioctl(node, handler)
        if "mode" in d:
            os.chmod(root + node, int(d["mode"], 8))
        handlers.append(handler)
    # A sanitizer build of the program accepts the preloaded library before its runtime.
    options = os.environ.get("ASAN_OPTIONS", "")
    env = dict(os.environ, LD_PRELOAD="libumockdev-preload.so.0", UMOCKDEV_DIR=root,
               ASAN_OPTIONS=(options + ":" if options else "") + "verify_asan_link_order=0")
    child = subprocess.Popen(program, env=env)
    loop = GLib.MainLoop()
    status = []
    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid,
                         lambda _pid, code: (status.append(code), loop.quit()))
    loop.run()
    code = status[0]
    sys.exit(os.WEXITSTATUS(code) if os.WIFEXITED(code) else 128 + os.WTERMSIG(code))


if __name__ == "__main__":
    main()
