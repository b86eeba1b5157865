// Owners of the handles that the I/O service hands out: each gives its handle back through the
// matching dispose wrapper when it goes out of scope.
#pragma once

#include "binding/ACSIOSWrapInterface.h"

#include <memory>
#include <utility>

namespace quenta {

// One handle owned alone. out() hands the empty slot to a ...Create call; release() gives the
// handle up without disposing of it. A disposer called after the binding ended does nothing.
template <typename Handle, void (*Dispose)(Handle)> class IOSUniqueHandle {
public:
    IOSUniqueHandle() = default;
    explicit IOSUniqueHandle(Handle owned) : handle_(owned) {}
    ~IOSUniqueHandle() { reset(); }

    IOSUniqueHandle(const IOSUniqueHandle &) = delete;
    IOSUniqueHandle &operator=(const IOSUniqueHandle &) = delete;
    IOSUniqueHandle(IOSUniqueHandle &&other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    IOSUniqueHandle &operator=(IOSUniqueHandle &&other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    Handle get() const { return handle_; }
    Handle *out() {
        reset();
        return &handle_;
    }
    Handle release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return handle_ != nullptr; }

    void reset() {
        if (handle_ != nullptr)
            Dispose(std::exchange(handle_, nullptr));
    }

private:
    Handle handle_ = nullptr;
};

using IOSSearchKeyListHolder = IOSUniqueHandle<ACS_IOSListRef, ACS_IOS_SearchKeyListDispose>;
using IOSPrinterListHolder = IOSUniqueHandle<ACS_IOSListRef, ACS_IOS_PrinterListDispose>;
using IOSTicketHolder = IOSUniqueHandle<ACS_IOSTicketRef, ACS_IOS_TicketDispose>;
// An address used once and not kept by a record.
using IOSPrinterAddressHolder =
    IOSUniqueHandle<ACS_IOSPrinterAddress *, ACS_IOS_PrinterAddressDispose>;

// A printer address shared by the records that reach the printer through it (the search's
// record and the record of the attribute pass); the last owner disposes of it.
using IOSPrinterAddressRef = std::shared_ptr<ACS_IOSPrinterAddress>;

// Takes over an address the caller owns (from ACS_IOS_PrinterListGetAddress or
// ACS_IOS_PrinterAddressCreate); null stays null.
inline IOSPrinterAddressRef adoptPrinterAddress(ACS_IOSPrinterAddress *owned) {
    if (owned == nullptr)
        return nullptr;
    return IOSPrinterAddressRef(owned, ACS_IOS_PrinterAddressDispose);
}

} // namespace quenta
