// The exported property-list functions: the XML writer and reader over values.
#include "VOK_Value.h"
#include "platform/AbiGuard.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

// Carries property lists across the C interface: one function turns a value into XML bytes, the
// other turns such bytes back into a value. Both clear the caller's error first, check their
// arguments, then do the work inside guardedMake, so that a thrown exception becomes a null result
// with an error. Results and errors are handed over as references the caller owns.
void setError(VOK_ValueRef *error, const std::string &message) {
    if (!error)
        return;
    *error = brivo::guard(nullptr, [&]() -> VOK_ValueRef {
        // Messages can quote text from the parser, so one that is not valid UTF-8 gives way to a
        // fixed text. If making the string throws, *error becomes null.
        return makeString(isValidUtf8(message) ? message : "property-list error").leak();
    });
}

// Runs body for a value it makes; when body throws (a failed allocation) the error says so and
// the result is null.
template <class Body> VOK_ValueRef guardedMake(VOK_ValueRef *error, Body &&body) noexcept {
    VOK_ValueRef made = nullptr;
    // False can only mean that body threw. A body that returns null after setting its own error
    // still yields true here, so its message is not overwritten.
    if (!brivo::guard(false, [&] {
            made = body();
            return true;
        })) {
        setError(error, "out of memory");
    }
    return made;
}

} // namespace

extern "C" {

VOK_ValueRef VOK_PropertyListCreateData(VOK_AllocatorRef allocator, VOK_ValueRef plist,
                                        VOK_PropertyListFormat format,
                                        VOK_PropertyListOptions options, VOK_ValueRef *error) {
    if (error)
        *error = nullptr;
    if (format != VOK_kPropertyListXMLFormat_v1_0) {
        setError(error, "only the XML format, version 1.0, is written");
        return nullptr;
    }
    return guardedMake(error, [&]() -> VOK_ValueRef {
        Bytes xml;
        std::string message;
        if (!PropertyListWriter::write(plist, xml, &message)) {
            setError(error, message);
            return nullptr;
        }
        return Ref<DataValue>::adopt(new DataValue(std::move(xml))).leak();
    });
}

VOK_ValueRef VOK_PropertyListCreateWithData(VOK_AllocatorRef allocator, VOK_ValueRef data,
                                            VOK_PropertyListOptions options,
                                            VOK_PropertyListFormat *format, VOK_ValueRef *error) {
    if (error)
        *error = nullptr;
    const DataValue *bytes = asData(data);
    if (!bytes) {
        setError(error, "no data to read");
        return nullptr;
    }
    return guardedMake(error, [&]() -> VOK_ValueRef {
        std::string message;
        ValuePtr v = PropertyListReader::read(
            std::string_view(reinterpret_cast<const char *>(bytes->bytes().data()),
                             bytes->bytes().size()),
            &message);
        if (!v) {
            setError(error, message);
            return nullptr;
        }
        // The format is reported only on success; a failed read leaves the caller's variable
        // alone.
        if (format)
            *format = VOK_kPropertyListXMLFormat_v1_0;
        return v.leak();
    });
}

} // extern "C"
