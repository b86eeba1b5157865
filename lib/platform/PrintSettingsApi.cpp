// The exported print settings and print session objects: named values behind a lock.
#include "VOK_PrintSettings.h"

#include "VOK_Errors.h"
#include "platform/AbiGuard.h"
#include "platform/NamedValueStore.h"
#include "platform/ValueOps.h"

using brivo::platform::NamedValueStore;
using brivo::platform::ValuePtr;

// Puts a C interface over NamedValueStore, once for print settings and once for print sessions.
// Both object types add nothing to the store, so setIn and getFrom serve both through the base
// class, while the separate types keep a settings handle from being passed as a session. Lifetimes
// follow the store's retain and release. Failures come back as status codes, with guard turning an
// exception into one.
struct VOK_PrintSettings final : NamedValueStore {};
struct VOK_PrintSession final : NamedValueStore {};

namespace {

VOK_Status setIn(NamedValueStore *store, const char *name, VOK_ValueRef value) {
    if (!store || !name)
        return VOK_kErrParam;
    // The first argument is the status returned if the body throws, as when memory runs out while
    // the entry is stored.
    return brivo::guard(VOK_kErrMemFull, [&] {
        store->set(name, ValuePtr::retain(const_cast<VOK_Value *>(value)));
        return 0;
    });
}

VOK_Status getFrom(NamedValueStore *store, const char *name, VOK_ValueRef *value) {
    if (!store || !name || !value)
        return VOK_kErrParam;
    return brivo::guard(VOK_kErrMemFull, [&] {
        // No reference is added for the caller here, unlike VOK_PrintSettingsCopyValue, which
        // hands one over.
        VOK_Value *v = store->get(name);
        // An unknown name leaves *value as the caller had it.
        if (!v)
            return VOK_kErrKeyNotFound;
        *value = v;
        return 0;
    });
}

} // namespace

extern "C" {

VOK_PrintSettingsRef VOK_PrintSettingsCreate(void) {
    // With nothrow, a failed allocation gives a null handle, which the other functions here check
    // for.
    return new (std::nothrow) VOK_PrintSettings();
}

VOK_PrintSettingsRef VOK_PrintSettingsRetain(VOK_PrintSettingsRef settings) {
    if (settings)
        settings->retain();
    return settings;
}

void VOK_PrintSettingsRelease(VOK_PrintSettingsRef settings) {
    if (settings)
        settings->release();
}

VOK_Status VOK_PrintSettingsSetValue(VOK_PrintSettingsRef settings, const char *name,
                                     VOK_ValueRef value) {
    return setIn(settings, name, value);
}

VOK_Status VOK_PrintSettingsGetValue(VOK_PrintSettingsRef settings, const char *name,
                                     VOK_ValueRef *value) {
    return getFrom(settings, name, value);
}

VOK_Status VOK_PrintSettingsCopyValue(VOK_PrintSettingsRef settings, const char *name,
                                      VOK_ValueRef *value) {
    if (!settings || !name || !value)
        return VOK_kErrParam;
    return brivo::guard(VOK_kErrMemFull, [&] {
        // The copy holds its own reference; leak below passes it to the caller, who must release
        // it.
        ValuePtr v = settings->copy(name);
        if (!v)
            return VOK_kErrKeyNotFound;
        *value = v.leak();
        return 0;
    });
}

VOK_PrintSessionRef VOK_PrintSessionCreate(void) {
    return new (std::nothrow) VOK_PrintSession();
}

VOK_PrintSessionRef VOK_PrintSessionRetain(VOK_PrintSessionRef session) {
    if (session)
        session->retain();
    return session;
}

void VOK_PrintSessionRelease(VOK_PrintSessionRef session) {
    if (session)
        session->release();
}

VOK_Status VOK_PrintSessionSetDataInSession(VOK_PrintSessionRef session, const char *name,
                                            VOK_ValueRef data) {
    return setIn(session, name, data);
}

VOK_Status VOK_PrintSessionGetDataFromSession(VOK_PrintSessionRef session, const char *name,
                                              VOK_ValueRef *data) {
    return getFrom(session, name, data);
}

} // extern "C"
