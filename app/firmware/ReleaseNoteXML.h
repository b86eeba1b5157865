// Reader of the release-note file: one note per printer model in the user's language.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <libxml/tree.h>

namespace quenta {

class FirmwareXMLDocument;

// A release note is a dictionary with "model" (always) and "release_note" (when the item has a
// text in the chosen language or in English).
class ReleaseNoteXML {
public:
    static inline const QString ModelKey = QStringLiteral("model");
    static inline const QString ReleaseNoteKey = QStringLiteral("release_note");

    enum : int { XMLRead = 0, XMLUnusable = 1, XMLTooNew = 2 };

    // Pairs of (preferred language, element suffix), in the order they are tried.
    static const QList<QPair<QString, QString>> &historyLangArray();

    // Loads the local release-note file at path, choosing the language from the user's
    // preferred languages; ourXMLError gets 0, 1 or 2. A non-zero code comes with an empty list.
    QList<QVariantMap> AllReleaseNoteArray(const QString &path, int &ourXMLError);
    // The same with the preferred languages given, in the user's order.
    QList<QVariantMap> AllReleaseNoteArray(const QString &path, int &ourXMLError,
                                           const QStringList &preferredLanguages);
    // The same for a file already in memory.
    QList<QVariantMap> AllReleaseNoteArrayFromData(const QByteArray &bytes, int &ourXMLError,
                                                   const QStringList &preferredLanguages);

    // The chosen suffix (kept for the whole process), and the element names of the chosen
    // language and of English; null before the first load.
    static QString langStr();
    static QString releaselangStr();
    static QString releaseTmplangStr();
    // Forgets the chosen language, as at program start (for tests).
    static void resetLanguageChoice();

    // Why the last load failed, in plain words (empty after a successful one).
    QString problem() const { return problem_; }

private:
    static void chooseLanguage(const QStringList &preferredLanguages);
    int loadXML(const QString &path, const QStringList &preferredLanguages);
    int loadDocument(const FirmwareXMLDocument &document);
    bool loadReleaseNote(const xmlNode *item, const char *chosenName, const char *englishName);

    QList<QVariantMap> releaseNoteArray_;
    QString problem_;
};

} // namespace quenta
