// Tests of the system version query, bundle information, preferred languages, code-bundle
// look-ups and the print settings and session objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "VOK_Errors.h"
#include "VOK_PrintSettings.h"
#include "VOK_Value.h"
#include "platform/BundleInfo.h"
#include "platform/CodeBundle.h"
#include "platform/SystemVersion.h"

using namespace brivo::platform;

namespace {

TEST(SystemVersion, AnswersACurrentSystemUnlessSubstituted) {
    int32_t v = 0;
    ASSERT_EQ(querySystemVersion(&v), 0);
    // The ordinary answer lies above 0x106F, so the substitute 0x1068 set next cannot be mistaken
    // for it.
    EXPECT_GT(v, 0x106F);
    setSystemVersionForTesting(0x1068);
    EXPECT_EQ(querySystemVersion(&v), 0);
    EXPECT_EQ(v, 0x1068);
    // The failure takes precedence over the version substituted just before; both are gone after
    // the reset below.
    setSystemVersionFailureForTesting(-5551);
    v = 7;
    EXPECT_EQ(querySystemVersion(&v), -5551);
    EXPECT_EQ(v, 7) << "a failed query leaves the answer alone";
    // The substitution is not tied to an object, so without this reset it would carry over into
    // later queries.
    resetSystemVersionForTesting();
    EXPECT_EQ(querySystemVersion(&v), 0);
    EXPECT_EQ(v, kCurrentSystemVersion);
}

TEST(BundleInfo, KnowsTheTwoBundles) {
    const BundleInfo *own = findBundle("ostrel.fmwk.BrivoCommonLib64");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->versionString, BRIVO_VERSION_STRING);
    const BundleInfo *pluvo = findBundle("ostrel.fmwk.PluvoCommonLib64");
    ASSERT_NE(pluvo, nullptr);
    // The order is compared too. The list mixes language names with codes such as zh_CN, and
    // preferredLocalizations answers in these same spellings.
    EXPECT_EQ(pluvo->localizations,
              (std::vector<std::string>{"Japanese", "French", "Italian", "German", "Spanish",
                                        "zh_CN", "ko", "English"}));
    EXPECT_EQ(findBundle("ostrel.fmwk.Other"), nullptr);
    // Identifiers are matched with regard to case.
    EXPECT_EQ(findBundle("ostrel.fmwk.brivocommonlib64"), nullptr);
}

// The encoding after the dot and the modifier after the at sign are dropped. A region survives for
// some languages only: de_DE becomes de-DE, but fr_CA becomes fr. Chinese regions turn into a
// script, CN into Hans, TW and HK into Hant. Names without a language, such as C or 12_34, give an
// empty string.
TEST(BundleInfo, NormalisesLocaleNames) {
    const struct {
        const char *locale, *id;
    } cases[] = {
        {"ja_JP.UTF-8", "ja"},
        {"en_US", "en"},
        {"fr_CA.UTF-8@euro", "fr"},
        {"de_DE", "de-DE"},
        {"de", "de"},
        {"zh_CN.GB2312", "zh-Hans"},
        {"zh_TW", "zh-Hant"},
        {"zh_Hant_HK", "zh-Hant"},
        {"zh-HK", "zh-Hant"},
        {"ko_KR", "ko-KR"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"12_34", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseLanguage(c.locale), c.id) << c.locale;
}

// Sets the locale variables for one test and puts the old ones back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *name : kNames) {
            const char *v = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may not survive
            // later changes to the environment.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    // GoogleTest calls this even when a fatal assertion ends the test body early, so the variables
    // are put back in that case too.
    void TearDown() override {
        for (const auto &[name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static constexpr const char *kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional marks a variable that was not set, which differs from one set to an empty
    // string. The names can stay plain pointers because they point to literals.
    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and LANGUAGE comes before them all. In
// "pt:de_AT:fr" the bundle has nothing for pt, so de_AT gives German before fr or the ja_JP of
// LC_ALL is reached. A LANGUAGE of C names no language and leaves the choice to LANG. Without a
// match the answer is English.
TEST_F(LocaleEnvironment, PreferredLocalizationOfTheAccessorBundle) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        const char *preferred;
    } cases[] = {
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh_CN"},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", "ko"},
        {nullptr, nullptr, nullptr, "es_MX", "Spanish"},
        {nullptr, nullptr, nullptr, "pt_BR", "English"},
        {nullptr, nullptr, nullptr, nullptr, "English"},
        {nullptr, nullptr, "it_IT", "de_DE", "Italian"},
        {nullptr, "fr_FR", "it_IT", "de_DE", "French"},
        {"pt:de_AT:fr", "ja_JP", nullptr, nullptr, "German"},
        {"C", nullptr, nullptr, "de_CH", "German"},
    };
    const BundleInfo *pluvo = findBundle(kPluvoBundleId);
    ASSERT_NE(pluvo, nullptr);
    for (const auto &c : cases) {
        // The order must be that of kNames, since the loop below pairs the two by index.
        const char *values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) {
            // A null entry has to unset its variable, or the value from the previous row would
            // still apply.
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
        auto list = preferredLocalizations(*pluvo, preferredLanguagesFromEnvironment());
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), c.preferred)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(LocaleEnvironment, LanguageListKeepsOrderWithoutDuplicates) {
    setenv("LANGUAGE", "fr_FR:fr:de", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    // fr_FR and fr both normalise to fr, which is kept once at its first place. LANG is still
    // added after LANGUAGE, and its de-DE stays because it is a different identifier from de.
    EXPECT_EQ(preferredLanguagesFromEnvironment(), (std::vector<std::string>{"fr", "de", "de-DE"}));
}

TEST(CodeBundle, FindsOnlyTheFoundationFunctions) {
    std::string cf = CodeBundle::fileUrlForDirectory(kFoundationFrameworkPath);
    EXPECT_EQ(cf, "file:///System/Library/Frameworks/CoreFoundation.framework/");
    auto bundle = CodeBundle::createWithUrl(cf);
    ASSERT_TRUE(bundle);
    // The look-up takes the CF name but must return the library's own VOK function. A name outside
    // the supported ones, such as CFRelease below, gives null.
    EXPECT_EQ(bundle->functionPointerForName("CFPropertyListCreateData"),
              reinterpret_cast<void *>(&VOK_PropertyListCreateData));
    EXPECT_EQ(bundle->functionPointerForName("CFPropertyListCreateWithData"),
              reinterpret_cast<void *>(&VOK_PropertyListCreateWithData));
    EXPECT_EQ(bundle->functionPointerForName("CFRelease"), nullptr);
    EXPECT_FALSE(
        CodeBundle::createWithUrl(CodeBundle::fileUrlForDirectory(kPrintCoreFrameworkPath)));
    // A bare path is refused even for the right framework; the file URL form is required.
    EXPECT_FALSE(CodeBundle::createWithUrl("/System/Library/Frameworks/CoreFoundation.framework"));
    // The space becomes %20 and the percent sign %25, while slashes stay as they are and the one
    // at the end is not doubled.
    EXPECT_EQ(CodeBundle::fileUrlForDirectory("/a b/%c/"), "file:///a%20b/%25c/");
}

TEST(PrintSettings, NamedValuesWithCodes) {
    VOK_PrintSettingsRef settings = VOK_PrintSettingsCreate();
    ASSERT_NE(settings, nullptr);
    VOK_ValueRef out = nullptr;
    EXPECT_EQ(VOK_PrintSettingsGetValue(settings, "stamp", &out), VOK_kErrKeyNotFound);
    VOK_ValueRef n = VOK_ValNumberCreateSInt64(4);
    EXPECT_EQ(VOK_PrintSettingsSetValue(settings, "stamp", n), 0);
    // The caller gives up its reference straight after storing; the settings must keep the value
    // alive for the reads that follow.
    VOK_ValRelease(n);
    ASSERT_EQ(VOK_PrintSettingsGetValue(settings, "stamp", &out), 0);
    int64_t v = 0;
    VOK_ValNumberGetSInt64(out, &v);
    EXPECT_EQ(v, 4);
    VOK_ValueRef copy = nullptr;
    // Unlike the value from the Get call, which is only borrowed and never released here, a copied
    // value belongs to the caller and needs its own release.
    ASSERT_EQ(VOK_PrintSettingsCopyValue(settings, "stamp", &copy), 0);
    // Setting a null value removes the entry, so the next look-up reports that the key was not
    // found.
    EXPECT_EQ(VOK_PrintSettingsSetValue(settings, "stamp", nullptr), 0);
    EXPECT_EQ(VOK_PrintSettingsGetValue(settings, "stamp", &out), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_ValGetKind(copy), VOK_kValueKindNumber) << "a copied value outlives removal";
    VOK_ValRelease(copy);
    EXPECT_EQ(VOK_PrintSettingsSetValue(nullptr, "x", copy), VOK_kErrParam);
    EXPECT_EQ(VOK_PrintSettingsGetValue(settings, nullptr, &out), VOK_kErrParam);
    EXPECT_EQ(VOK_PrintSettingsGetValue(settings, "x", nullptr), VOK_kErrParam);
    // Retain returns the same object with one more reference, hence the two releases below.
    // Releasing null is allowed.
    EXPECT_EQ(VOK_PrintSettingsRetain(settings), settings);
    VOK_PrintSettingsRelease(settings);
    VOK_PrintSettingsRelease(settings);
    VOK_PrintSettingsRelease(nullptr);
}

TEST(PrintSettings, SharedAcrossThreads) {
    VOK_PrintSettingsRef settings = VOK_PrintSettingsCreate();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([settings, t] {
            std::string name = std::string("k").append(std::to_string(t));
            for (int i = 0; i < 2000; ++i) {
                VOK_ValueRef n = VOK_ValNumberCreateSInt32(i);
                VOK_PrintSettingsSetValue(settings, name.c_str(), n);
                VOK_PrintSettingsSetValue(settings, "shared", n);
                VOK_ValRelease(n);
                VOK_ValueRef c = nullptr;
                if (VOK_PrintSettingsCopyValue(settings, "shared", &c) == 0)
                    VOK_ValRelease(c);
            }
        });
    }
    for (auto &t : threads)
        t.join();
    for (int t = 0; t < 4; ++t) {
        VOK_ValueRef out = nullptr;
        ASSERT_EQ(VOK_PrintSettingsGetValue(
                      settings, std::string("k").append(std::to_string(t)).c_str(), &out),
                  0);
        int64_t v = 0;
        VOK_ValNumberGetSInt64(out, &v);
        EXPECT_EQ(v, 1999);
    }
    VOK_PrintSettingsRelease(settings);
}

TEST(PrintSession, DataByName) {
    VOK_PrintSessionRef session = VOK_PrintSessionCreate();
    ASSERT_NE(session, nullptr);
    VOK_ValueRef out = nullptr;
    EXPECT_EQ(VOK_PrintSessionGetDataFromSession(session, "PMPrintSettingsTicket", &out),
              VOK_kErrKeyNotFound);
    VOK_ValueRef n = VOK_ValNumberCreateSInt32(77);
    EXPECT_EQ(VOK_PrintSessionSetDataInSession(session, "PMPrintSettingsTicket", n), 0);
    VOK_ValRelease(n);
    // The value is borrowed from the session, so it is used before the session is released and
    // gets no release of its own.
    ASSERT_EQ(VOK_PrintSessionGetDataFromSession(session, "PMPrintSettingsTicket", &out), 0);
    EXPECT_EQ(VOK_ValGetKind(out), VOK_kValueKindNumber);
    EXPECT_EQ(VOK_PrintSessionGetDataFromSession(nullptr, "x", &out), VOK_kErrParam);
    VOK_PrintSessionRelease(session);
}

} // namespace
