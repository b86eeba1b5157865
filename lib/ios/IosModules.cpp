// I/O modules, search keys, printer lists and printer addresses: one accessor per call, started
// and stopped inside it, plus the local list readers.
#include "IOS.h"
#include "VOK_IOS.h"
#include "VOK_Mem.h"
#include "VOK_Utl_String.h"
#include "ios/IosSupport.h"
#include "ios/SilentAddresses.h"
#include "platform/AbiGuard.h"

#include <cstring>
#include <string>
#include <vector>

using namespace brivo::ios;

namespace {

// Both limits count bytes without the terminator, so a copy of an I/O module name needs 32 bytes
// and a copy of an object name needs 255.
constexpr std::size_t kIomNameMax = 31;
constexpr std::size_t kObjNameMax = 254;

// The array under key in a list ticket (borrowed through a temporary reference); null when
// missing or not an array.
ValueHandle listArray(VOK_PMTicketRef list, const char *key) {
    // The handle owns the reference that the ticket getter writes through out(), so callers can
    // read the array for as long as they keep the returned handle and need no release of their
    // own.
    ValueHandle array;
    const ValueHandle k = str(key);
    if (!k || VOK_Utl_PMTicketGetCFArray(list, 0, 0, k.get(), array.out()) != 0 || !array ||
        VOK_ValGetKind(array.get()) != VOK_kValueKindArray) {
        // The getter may have succeeded with a value of another kind. Dropping it here lets
        // callers test the handle alone instead of checking the kind again.
        array.reset();
    }
    return array;
}

// The number of entries under key in a list ticket.
VOK_Status listCount(VOK_PMTicketRef list, const char *key, int32_t *outCount) {
    if (list == nullptr || outCount == nullptr) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle entries = listArray(list, key);
    // A missing entry and an entry of the wrong kind both end here, while an array with no
    // elements is a success with a count of 0.
    if (!entries) {
        return VOK_kErrKeyNotFound;
    }
    *outCount = static_cast<int32_t>(VOK_ValArrayGetCount(entries.get()));
    return 0;
}

// A list ticket handed to the caller; disposing of a null list does nothing.
VOK_Status releaseList(VOK_PMTicketRef list) {
    // The public dispose functions for module lists and printer lists both end here, because both
    // lists are plain tickets made by copyReply.
    if (list != nullptr) {
        VOK_Utl_PMTicketRelease(list);
    }
    return 0;
}

// A deep copy of a reply ticket for the caller.
VOK_Status copyReply(VOK_PMTicketRef reply, VOK_PMTicketRef *out) {
    VOK_PMTicketRef copy = nullptr;
    // The reply belongs to runOneShot, which releases it on return, so the caller needs a ticket
    // of its own. On failure the caller's variable is left as it was.
    const VOK_Status result = VOK_Utl_PMTicketCopy(nullptr, reply, &copy);
    if (result != 0) {
        return result;
    }
    *out = copy;
    return 0;
}

// Fills an address record from a reply: "iomName" then "PrinterAddress".
VOK_Status readAddress(VOK_PMTicketRef reply, IOSPrinterAddress *address) {
    std::string iomName;
    // getText cuts the name to 31 bytes, so the copy below writes at most 32 bytes including the
    // terminator. The iomName field must not become smaller than that.
    VOK_Status result = getText(reply, "iomName", kIomNameMax, iomName);
    if (result != 0) {
        return result;
    }
    std::memcpy(address->iomName, iomName.c_str(), iomName.size() + 1);
    ValueHandle data;
    result = getData(reply, "PrinterAddress", data);
    if (result != 0) {
        return result;
    }
    // The handle holds the copy until release() passes it to the record. From then on
    // IOS_PrinterAddressDispose is what frees it.
    ValueHandle copy(VOK_ValCopyDeep(data.get()));
    if (!copy) {
        return VOK_kErrMemFull;
    }
    address->printerAddress = copy.release();
    return 0;
}

// The addresses not to ask again in a listing with this key list: those that kept an earlier
// listing with it waiting for the whole timeout. Nothing is set when there are none.
VOK_Status setPassOver(VOK_PMTicketRef request, VOK_ValueRef keys) {
    const std::vector<std::string> addresses = silent::addressesFor(keys);
    if (addresses.empty()) {
        return 0;
    }
    ValueHandle array(VOK_ValArrayCreate());
    if (!array) {
        return VOK_kErrMemFull;
    }
    for (const std::string &address : addresses) {
        const ValueHandle text = str(address.c_str());
        if (text) {
            VOK_ValArrayAppend(array.get(), text.get());
        }
    }
    return setArray(request, "passOverList", array.get());
}

// The addresses a listing's reply names as having kept it waiting for the whole timeout.
std::vector<std::string> silentAddresses(VOK_PMTicketRef reply) {
    std::vector<std::string> addresses;
    const ValueHandle array = listArray(reply, "ostrel.SilentAddressList");
    if (!array) {
        return addresses;
    }
    for (std::int64_t i = 0; i < VOK_ValArrayGetCount(array.get()); ++i) {
        VOK_ValueRef item = VOK_ValArrayGetAt(array.get(), i);
        if (VOK_ValGetKind(item) == VOK_kValueKindString) {
            if (const char *text = VOK_ValStringGetUTF8(item)) {
                addresses.emplace_back(text);
            }
        }
    }
    return addresses;
}

// The memory comes back cleared, so printerAddress starts as null and a record that was never
// filled can be disposed of like a finished one.
IOSPrinterAddress *newAddress() {
    return static_cast<IOSPrinterAddress *>(VOK_Mem_AllocateMemClear(sizeof(IOSPrinterAddress)));
}

// One accessor command whose reply describes a printer: a fresh address record is filled from
// the reply and handed out only when the whole exchange worked.
template <class Fill, class Read>
VOK_Status fetchAddress(Command command, const char *requestType, Fill &&fill, Read &&read,
                        IOSPrinterAddress **outAddress) {
    // The record is allocated before the accessor is launched, so running out of memory here costs
    // no accessor start. It stays private to this function until the reply has been read in full.
    IOSPrinterAddress *address = newAddress();
    if (address == nullptr) {
        return VOK_kErrMemFull;
    }
    const VOK_Status result = brivo::guard(VOK_kErrAccessor, [&] {
        // The request is filled by the caller's function as it stands, while the reader is wrapped
        // so that it also receives the record to fill.
        VOK_Status r = runOneShot(command, requestType, fill,
                                  [&](VOK_PMTicketRef reply) { return read(reply, address); });
        return r;
    });
    // Any failing status, whether from filling, launching, running or reading, arrives here, so
    // the half-filled record is disposed of in one place and outAddress is not written.
    if (result != 0) {
        IOS_PrinterAddressDispose(address);
        return result;
    }
    *outAddress = address;
    return 0;
}

// Sends the name and address data of an existing record back to the accessor. Both default-printer
// calls share it and differ only in the command. The reply carries nothing that is read, so the
// status of the command is the whole result.
VOK_Status setDefault(const IOSPrinterAddress *address, Command command) {
    if (address == nullptr) {
        return VOK_kErrBadArgument;
    }
    return runOneShot(
        command, kJobTicketType,
        [&](VOK_PMTicketRef request) {
            VOK_Status r = setString(request, "iomName", address->iomName);
            // The address data is added only once the name is in the request. The first failing
            // setter decides the result, and runOneShot then skips the command.
            return r != 0 ? r : setData(request, "PrinterAddress", address->printerAddress);
        },
        [](VOK_PMTicketRef) { return VOK_Status{0}; });
}

} // namespace

extern "C" {

// The accessor calls in this file launch and stop their own accessor, so there is no shared
// connection to open here or to close in IOS_Terminate.
VOK_Status IOS_Initialize(void) {
    return 0;
}

void IOS_Terminate(void) {}

// Packs the version text into one word through versionWord. With a text of "1.5", for example, the
// word would be hex 0150, because a missing second digit counts as 0.
uint16_t IOS_GetVersion(void) {
    return versionWord(BRIVO_VERSION_STRING);
}

// Asks the accessor for the module list. The command takes no request ticket, which is why the
// type is null and the fill function is not called. The caller owns the returned copy and gives it
// back through IOS_IOMListDispose.
VOK_Status IOS_IOMListCreate(IOSIOMListRef *outList) {
    if (outList == nullptr) {
        return VOK_kErrBadArgument;
    }
    return brivo::guard(VOK_kErrAccessor, [&] {
        return runOneShot(
            Command::kIOMListCreate, nullptr, [](VOK_PMTicketRef) { return VOK_Status{0}; },
            [&](VOK_PMTicketRef reply) { return copyReply(reply, outList); });
    });
}

VOK_Status VOK_IOS_GetIOMListCount(VOK_PMTicketRef list, int32_t *outCount) {
    return listCount(list, "ostrel.IOMNameList", outCount);
}

VOK_Status VOK_IOS_GetIOMName(VOK_PMTicketRef list, uint32_t index, unsigned char *pascalName) {
    if (list == nullptr || pascalName == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The length byte is cleared before the list is read, so a caller that ignores the status
    // still finds an empty Pascal string.
    pascalName[0] = 0;
    const ValueHandle names = listArray(list, "ostrel.IOMNameList");
    if (!names) {
        return VOK_kErrKeyNotFound;
    }
    // The index is widened to 64 bits rather than narrowed, so a very large unsigned index cannot
    // turn negative and pass the test.
    if (static_cast<int64_t>(index) >= VOK_ValArrayGetCount(names.get())) {
        return VOK_kErrBadArgument;
    }
    // Module names are handed out in Mac Roman, at most 254 characters.
    if (VOK_Utl_CFStringGetPascalString(VOK_ValArrayGetAt(names.get(), index), pascalName, 255,
                                        VOK_kStringEncodingMacRoman) != 1) {
        // A failed conversion may have touched the buffer, so the length is set back to 0.
        pascalName[0] = 0;
        return VOK_kErrCannotMake;
    }
    return 0;
}

VOK_Status VOK_IOS_DisposeIOMList(VOK_PMTicketRef list) {
    return releaseList(list);
}

// Folds every failure into 0, so a caller cannot tell an empty list from a null one or from a
// ticket without the name array. Use VOK_IOS_GetIOMListCount where the difference matters.
int32_t IOS_IOMListGetCount(IOSIOMListRef list) {
    int32_t count = 0;
    return list != nullptr && VOK_IOS_GetIOMListCount(list, &count) == 0 ? count : 0;
}

// Returns one module name as a C string in Mac Roman, not UTF-8. No buffer size is passed, so the
// caller must provide 255 bytes: up to 254 characters and the terminator.
VOK_Status IOS_IOMListGetName(IOSIOMListRef list, uint32_t index, char *buffer) {
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    if (list == nullptr || buffer == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The count is 0 when the name array cannot be read, so such a list gives the bad argument
    // code here and not the missing key code of VOK_IOS_GetIOMName.
    if (index >= static_cast<uint32_t>(IOS_IOMListGetCount(list))) {
        return VOK_kErrBadArgument;
    }
    unsigned char pascalName[256] = {};
    const VOK_Status result = VOK_IOS_GetIOMName(list, index, pascalName);
    if (result != 0) {
        return result;
    }
    // A Pascal string keeps its length in byte 0 and has no terminator. For "LPR" the bytes are 3,
    // 'L', 'P', 'R', so three bytes are copied from offset 1 and buffer[3] becomes the terminator.
    std::memcpy(buffer, pascalName + 1, pascalName[0]);
    buffer[pascalName[0]] = '\0';
    return 0;
}

void IOS_IOMListDispose(IOSIOMListRef list) {
    VOK_IOS_DisposeIOMList(list);
}

VOK_Status IOS_SearchKeyListCreate(IOSSearchKeyListRef *outList) {
    if (outList == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_ValueRef array = VOK_ValArrayCreate();
    if (array == nullptr) {
        return VOK_kErrCannotMake;
    }
    // A list made where a disposed one lived starts without its addresses.
    brivo::guard(0, [&] {
        silent::forget(array);
        return 0;
    });
    *outList = array;
    return 0;
}

VOK_Status IOS_SearchKeyListAppend(IOSSearchKeyListRef list, const char *key) {
    if (list == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle text = str(key);
    if (text) {
        VOK_ValArrayAppend(list, text.get());
    }
    return 0;
}

void IOS_SearchKeyListDispose(IOSSearchKeyListRef list) {
    if (list != nullptr) {
        brivo::guard(0, [&] {
            silent::forget(list);
            return 0;
        });
        VOK_ValRelease(list);
    }
}

VOK_Status IOS_PrinterListCreate(const char *iomName, const IOSSearchOptions *options,
                                 IOSSearchKeyListRef keys, IOSPrinterListRef *outList) {
    if (outList == nullptr || iomName == nullptr ||
        (std::strcmp(iomName, "VOK_LPR") == 0 && options == nullptr)) {
        return VOK_kErrBadArgument;
    }
    return brivo::guard(VOK_kErrAccessor, [&] {
        return runOneShot(
            Command::kPrinterListCreate, kJobTicketType,
            [&](VOK_PMTicketRef request) {
                VOK_Status r = setString(request, "iomName", iomName);
                if (r == 0 && options != nullptr) {
                    r = setUInt32(request, "searchTime",
                                  static_cast<std::uint32_t>(options->searchTime & 0xFFFFFFFFu));
                    if (r == 0) {
                        r = setBoolean(request, "useSearchAddress", options->useSearchAddress);
                    }
                    if (r == 0) {
                        r = setBytes(request, "zoneName", options->searchAddress, 4);
                    }
                }
                if (r == 0 && keys != nullptr) {
                    r = setArray(request, "searchList", keys);
                }
                if (r == 0) {
                    r = setPassOver(request, keys);
                }
                return r;
            },
            [&](VOK_PMTicketRef reply) {
                const VOK_Status r = copyReply(reply, outList);
                if (r == 0) {
                    silent::remember(keys, silentAddresses(reply));
                }
                return r;
            });
    });
}

VOK_Status VOK_IOS_GetPrinterListCount(VOK_PMTicketRef list, int32_t *outCount) {
    return listCount(list, "ostrel.PrinterAddressList", outCount);
}

VOK_Status VOK_IOS_DisposePrinterList(VOK_PMTicketRef list) {
    return releaseList(list);
}

int32_t IOS_PrinterListGetCount(IOSPrinterListRef list) {
    int32_t count = 0;
    return list != nullptr && VOK_IOS_GetPrinterListCount(list, &count) == 0 ? count : 0;
}

// Resolves one list entry into an address record that the caller frees with
// IOS_PrinterAddressDispose. The output is cleared before the arguments are checked, so after a
// failure it is null and not an old pointer.
VOK_Status IOS_PrinterListGetAddress(IOSPrinterListRef list, uint32_t index, char *nameBuffer,
                                     IOSPrinterAddress **outAddress) {
    if (outAddress != nullptr) {
        *outAddress = nullptr;
    }
    if (list == nullptr || outAddress == nullptr) {
        return VOK_kErrBadArgument;
    }
    return fetchAddress(
        Command::kPrinterListGetAddress, kTicketListType,
        [&](VOK_PMTicketRef request) {
            // The whole list travels inside the request and "ListIndex" selects the entry. The
            // index is not compared with the list here, so an index out of range costs an accessor
            // run.
            VOK_Status r = VOK_Utl_PMTicketSetTicket(request, list, 0);
            return r != 0 ? r : setUInt32(request, "ListIndex", index);
        },
        [&](VOK_PMTicketRef reply, IOSPrinterAddress *address) {
            // The name is optional, and a missing "objName" is an error only when the caller asked
            // for it. The caller's buffer needs 255 bytes.
            if (nameBuffer != nullptr) {
                std::string name;
                const VOK_Status r = getText(reply, "objName", kObjNameMax, name);
                if (r != 0) {
                    return r;
                }
                // The name is written before the address is read, so the buffer may hold a name
                // even when the call fails afterwards. Only outAddress shows success.
                std::memcpy(nameBuffer, name.c_str(), name.size() + 1);
            }
            return readAddress(reply, address);
        },
        outAddress);
}

void IOS_PrinterListDispose(IOSPrinterListRef list) {
    VOK_IOS_DisposePrinterList(list);
}

VOK_Status IOS_PrinterAddressCreate(const char *iomName, const char *printerName,
                                    const char *typeName, const char *zoneName,
                                    IOSPrinterAddress **outAddress) {
    if (outAddress != nullptr) {
        *outAddress = nullptr;
    }
    if (outAddress == nullptr || iomName == nullptr || printerName == nullptr) {
        return VOK_kErrBadArgument;
    }
    // "Rendezvous" needs a type and a zone to describe a printer. Other modules may leave either
    // one null, and the matching entry is then not set.
    if (std::strcmp(iomName, "Rendezvous") == 0 && (typeName == nullptr || zoneName == nullptr)) {
        return VOK_kErrBadArgument;
    }
    return fetchAddress(
        Command::kPrinterAddressCreate, kJobTicketType,
        [&](VOK_PMTicketRef request) {
            VOK_Status r = setString(request, "iomName", iomName);
            if (r == 0) {
                r = setString(request, "objName", printerName);
            }
            if (r == 0 && typeName != nullptr) {
                r = setString(request, "typeName", typeName);
            }
            if (r == 0 && zoneName != nullptr) {
                r = setString(request, "zoneName", zoneName);
            }
            return r;
        },
        [](VOK_PMTicketRef reply, IOSPrinterAddress *address) {
            return readAddress(reply, address);
        },
        outAddress);
}

// Releases the address value before the record that points to it. It must cope with a null value,
// because fetchAddress also uses it for records that were only partly filled.
void IOS_PrinterAddressDispose(IOSPrinterAddress *address) {
    if (address == nullptr) {
        return;
    }
    if (address->printerAddress != nullptr) {
        VOK_ValRelease(address->printerAddress);
    }
    VOK_Mem_FreeMem(address);
}

VOK_Status IOS_PrinterAddressGetIomName(const IOSPrinterAddress *address, char *buffer) {
    if (address == nullptr || buffer == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The full field is copied whatever the length of the name, so the buffer must be as large as
    // the iomName field. The last byte is then forced to be a terminator.
    std::memcpy(buffer, address->iomName, sizeof address->iomName);
    buffer[sizeof address->iomName - 1] = '\0';
    return 0;
}

// Lends the value held by the record without taking a reference. It is valid only until the record
// is disposed of, and the caller must not release it on the strength of this call.
VOK_Status IOS_PrinterAddressGetCFPrinterAddress(const IOSPrinterAddress *address,
                                                 VOK_ValueRef *outData) {
    if (address == nullptr || outData == nullptr) {
        return VOK_kErrBadArgument;
    }
    *outData = address->printerAddress;
    return 0;
}

VOK_Status IOS_PrinterAddressSetDefaultOfPrintMonitor(const IOSPrinterAddress *address) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return setDefault(address, Command::kPrinterAddressSetDefaultOfPrintMonitor);
    });
}

VOK_Status
IOS_PrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS(const IOSPrinterAddress *address) {
    return brivo::guard(VOK_kErrAccessor, [&] {
        return setDefault(address, Command::kPrinterAddressSetDefaultOfPrintMonitorForPluvoCUPS);
    });
}

// Asks the accessor how many connections a module has. Errors have no channel of their own: a null
// name, a failed launch and a missing "deviceInfoCnt" all return 0.
int32_t IOS_GetConnectionCount(const char *iomName) {
    if (iomName == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    return brivo::guard(0, [&] {
        const VOK_Status result = runOneShot(
            Command::kGetConnectionCount, kJobTicketType,
            [&](VOK_PMTicketRef request) { return setString(request, "iomName", iomName); },
            [&](VOK_PMTicketRef reply) { return getSInt32(reply, "deviceInfoCnt", count); });
        return result == 0 ? count : 0;
    });
}

} // extern "C"
