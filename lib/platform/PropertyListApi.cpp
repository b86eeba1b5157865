// The exported property-list functions: the XML writer and reader over values.
#include "VOK_Value.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

void setError(VOK_ValueRef *error, const std::string &message) {
    if (!error)
        return;
    try {
        *error = makeString(isValidUtf8(message) ? message : "property-list error").leak();
    } catch (...) {
        *error = nullptr;
    }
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
    try {
        std::vector<uint8_t> xml;
        std::string message;
        if (!PropertyListWriter::write(plist, xml, &message)) {
            setError(error, message);
            return nullptr;
        }
        return Ref<DataValue>::adopt(new DataValue(std::move(xml))).leak();
    } catch (...) {
        setError(error, "out of memory");
        return nullptr;
    }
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
    try {
        std::string message;
        ValuePtr v = PropertyListReader::read(
            std::string_view(reinterpret_cast<const char *>(bytes->bytes().data()),
                             bytes->bytes().size()),
            &message);
        if (!v) {
            setError(error, message);
            return nullptr;
        }
        if (format)
            *format = VOK_kPropertyListXMLFormat_v1_0;
        return v.leak();
    } catch (...) {
        setError(error, "out of memory");
        return nullptr;
    }
}

} // extern "C"
