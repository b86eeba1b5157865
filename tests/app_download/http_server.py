#!/usr/bin/env python3
"""A small HTTP server for tests: serves the files of one folder on loopback.

Usage:
  http_server.py FOLDER [--port PORT] [--bind ADDRESS] [RULE ...]

The first line on standard output is the port the server listens on (useful with --port 0,
the default, which picks a free port). Each request is then logged on standard error. The
server runs until it is terminated (SIGTERM or SIGINT), or until the process that started it
ends, so that a test that crashes leaves no server behind.

Rules (each may be given several times; PATTERN is a shell-style pattern matched against the
request path, for example /fw/*.jdl or /rmds/ij/ijs/lfp/quenta/mxml_quenta.xml; the first
matching rule of each kind applies):
  --status PATTERN=CODE          answer CODE with a short text body instead of the file
  --redirect PATTERN=URL         answer 302 with Location: URL (any scheme, e.g. ftp:// or file://)
  --stall PATTERN=SECONDS        send the headers and half of the file, then wait SECONDS and
                                 close the connection without sending the rest
  --truncate PATTERN=BYTES       announce the whole length but send only BYTES, then close
  --no-length PATTERN            send the file without a Content-Length (connection closes)
  --length PATTERN=VALUES        send the file with these Content-Length fields instead of its
                                 own: VALUES separated by | are sent as fields of their own, each
                                 as given (so "N, N" is one field with a list); N stands for the
                                 file's length (connection closes)
  --auth PATTERN=USER:PASSWORD   require HTTP basic authentication with these credentials
                                 (realm "quenta-test"); other credentials get 401 again
  --delay SECONDS                wait SECONDS before answering any request
  --tls-cert FILE --tls-key FILE serve HTTPS with this certificate and key (PEM)

Files are looked up below FOLDER only; paths that would leave it get 404.
"""

import argparse
import base64
import fnmatch
import http.server
import os
import signal
import socketserver
import ssl
import threading
import sys
import time
import urllib.parse


def parse_rule(text, need_value=True):
    if "=" not in text:
        if need_value:
            raise argparse.ArgumentTypeError(f"expected PATTERN=VALUE, got {text!r}")
        return text, None
    pattern, value = text.split("=", 1)
    return pattern, value


def first_match(rules, path):
    for pattern, value in rules:
        if fnmatch.fnmatchcase(path, pattern):
            return True, value
    return False, None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "quenta-test-server/1"
    config = None

    def log_message(self, fmt, *args):
        sys.stderr.write("http_server: %s %s\n" % (self.address_string(), fmt % args))

    def send_text(self, code, text, extra_headers=()):
        body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def resolve(self, path):
        root = os.path.realpath(self.config.folder)
        candidate = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if candidate != root and not candidate.startswith(root + os.sep):
            return None
        return candidate if os.path.isfile(candidate) else None

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        c = self.config
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if c.delay:
            time.sleep(c.delay)

        matched, credentials = first_match(c.auth, path)
        if matched:
            expected = "Basic " + base64.b64encode(credentials.encode("utf-8")).decode("ascii")
            if self.headers.get("Authorization") != expected:
                self.send_text(401, "authentication required\n",
                               [("WWW-Authenticate", 'Basic realm="quenta-test"')])
                return

        matched, code = first_match(c.status, path)
        if matched:
            self.send_text(int(code), f"status {code}\n")
            return

        matched, target = first_match(c.redirect, path)
        if matched:
            self.send_text(302, "moved\n", [("Location", target)])
            return

        local = self.resolve(path)
        if local is None:
            self.send_text(404, "not found\n")
            return
        with open(local, "rb") as f:
            data = f.read()

        no_length, _ = first_match(c.no_length, path)
        stall, stall_seconds = first_match(c.stall, path)
        truncate, truncate_bytes = first_match(c.truncate, path)
        lengths, length_values = first_match(c.length, path)

        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if no_length:
            self.send_header("Connection", "close")
            self.close_connection = True
        elif lengths:
            for value in length_values.split("|"):
                self.send_header("Content-Length", value.replace("N", str(len(data))))
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command == "HEAD":
            return
        try:
            if stall:
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                time.sleep(float(stall_seconds))
                self.close_connection = True
                return
            if truncate:
                self.wfile.write(data[: int(truncate_bytes)])
                self.wfile.flush()
                self.close_connection = True
                return
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def exit_with_parent():
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description="Serve a folder over HTTP on loopback for tests.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--status", action="append", default=[], type=parse_rule)
    parser.add_argument("--redirect", action="append", default=[], type=parse_rule)
    parser.add_argument("--stall", action="append", default=[], type=parse_rule)
    parser.add_argument("--truncate", action="append", default=[], type=parse_rule)
    parser.add_argument("--no-length", action="append", default=[],
                        type=lambda t: parse_rule(t, need_value=False))
    parser.add_argument("--length", action="append", default=[], type=parse_rule)
    parser.add_argument("--auth", action="append", default=[], type=parse_rule)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    config = parser.parse_args()
    if not os.path.isdir(config.folder):
        parser.error(f"{config.folder} is not a folder")
    if not (config.bind.startswith("127.") or config.bind == "::1"):
        parser.error("the test server listens on loopback only")

    Handler.config = config
    exit_with_parent()
    if ":" in config.bind:
        Server.address_family = __import__("socket").AF_INET6
    server = Server((config.bind, config.port), Handler)
    if config.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(config.tls_cert, config.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
