<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name></name>
    <message id="quenta.analyze.badDeviceName">
        <source>its device name is empty, too long or runs to the end of the file</source>
        <translation>sein Gerätename ist leer, zu lang oder reicht bis zum Dateiende</translation>
    </message>
    <message id="quenta.analyze.badVersion">
        <source>the firmware version in "%1" is not of the form VV.RR</source>
        <translation>die Firmware-Version in „%1“ hat nicht die Form VV.RR</translation>
    </message>
    <message id="quenta.analyze.cannotRead">
        <source>the file cannot be read: %1</source>
        <translation>die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message id="quenta.analyze.noDevice">
        <source>its header names no device (unknown packet command or a header cut short)</source>
        <translation>sein Kopf nennt kein Gerät (unbekannter Paketbefehl oder gekürzter Kopf)</translation>
    </message>
    <message id="quenta.analyze.noFile">
        <source>no file exists at this path</source>
        <translation>unter diesem Pfad gibt es keine Datei</translation>
    </message>
    <message id="quenta.analyze.noModel">
        <source>its device name "%1" names no model or is not valid UTF-8</source>
        <translation>sein Gerätename „%1“ nennt kein Modell oder ist kein gültiges UTF-8</translation>
    </message>
    <message id="quenta.analyze.noVersion">
        <source>its device name "%1" carries no firmware version</source>
        <translation>sein Gerätename „%1“ trägt keine Firmware-Version</translation>
    </message>
    <message id="quenta.analyze.notFirmware">
        <source>it is not a firmware file (it does not begin with the firmware packet header)</source>
        <translation>es ist keine Firmware-Datei (sie beginnt nicht mit dem Paketkopf der Firmware)</translation>
    </message>
    <message id="quenta.analyze.notRegular">
        <source>this is not a regular file</source>
        <translation>dies ist keine normale Datei</translation>
    </message>
    <message id="quenta.analyze.notUsable">
        <source>%1: not usable: %2</source>
        <translation>%1: nicht verwendbar: %2</translation>
    </message>
    <message id="quenta.analyze.tooLarge">
        <source>it is far larger than any firmware file (%1 bytes; at most %2 bytes, 4 GiB, are taken)</source>
        <translation>sie ist weit größer als jede Firmware-Datei (%1 Bytes; höchstens %2 Bytes, 4 GiB, werden angenommen)</translation>
    </message>
    <message id="quenta.analyze.unsupportedVersion">
        <source>the firmware version %1 in "%2" is outside the supported ranges (0-9, 20-29, 80-99)</source>
        <translation>die Firmware-Version %1 in „%2“ liegt außerhalb der unterstützten Bereiche (0-9, 20-29, 80-99)</translation>
    </message>
    <message id="quenta.analyze.usable">
        <source>%1: firmware "%2" version %3, %4 bytes, for %5</source>
        <translation>%1: Firmware „%2“ Version %3, %4 Bytes, für %5</translation>
    </message>
    <message id="quenta.candidates.line">
        <source>%1  %2 : ver %3.%4  %5</source>
        <translation>%1  %2 : Ver. %3.%4  %5</translation>
    </message>
    <message id="quenta.candidates.none">
        <source>no usable firmware file in the downgrade folder %1</source>
        <translation>keine verwendbare Firmware-Datei im Downgrade-Ordner %1</translation>
    </message>
    <message id="quenta.catalog.badBase">
        <source>the catalog base "%1" is not an http or https address with a host</source>
        <translation>die Katalogbasis „%1“ ist keine http- oder https-Adresse mit Host</translation>
    </message>
    <message id="quenta.catalog.downloadCancelled">
        <source>the download of the firmware catalog was cancelled</source>
        <translation>das Laden des Firmware-Katalogs wurde abgebrochen</translation>
    </message>
    <message id="quenta.catalog.downloadFailed">
        <source>the firmware catalog or its release notes could not be downloaded: %1</source>
        <translation>der Firmware-Katalog oder seine Versionshinweise konnten nicht geladen werden: %1</translation>
    </message>
    <message id="quenta.catalog.newerFormat">
        <source>the firmware catalog is of a newer format than this program reads (error 2)</source>
        <translation>der Firmware-Katalog hat ein neueres Format, als dieses Programm liest (Fehler 2)</translation>
    </message>
    <message id="quenta.catalog.noAddress">
        <source>no usable catalog address: the catalog base is not an http or https address (see --catalog-base and QUENTA_CATALOG_BASE)</source>
        <translation>keine brauchbare Katalogadresse: die Katalogbasis ist keine http- oder https-Adresse (siehe --catalog-base und QUENTA_CATALOG_BASE)</translation>
    </message>
    <message id="quenta.catalog.unreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>der Firmware-Katalog oder seine Versionshinweise können nicht gelesen werden (Fehler %1)</translation>
    </message>
    <message id="quenta.column.address">
        <source>ADDRESS</source>
        <translation>ADRESSE</translation>
    </message>
    <message id="quenta.column.index">
        <source>INDEX</source>
        <translation>INDEX</translation>
    </message>
    <message id="quenta.credentials.ask">
        <source>The server %1 (%2) asks for credentials.</source>
        <translation>Der Server %1 (%2) verlangt Anmeldedaten.</translation>
    </message>
    <message id="quenta.credentials.cannotAsk">
        <source>The server %1 asks for a user name and password; none can be asked for here.</source>
        <translation>Der Server %1 verlangt einen Benutzernamen und ein Passwort; hier kann nicht danach gefragt werden.</translation>
    </message>
    <message id="quenta.credentials.password">
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message id="quenta.credentials.user">
        <source>User name: </source>
        <translation>Benutzername: </translation>
    </message>
    <message id="quenta.downgrade.chooseCandidate">
        <source>the downgrade folder holds %1 firmware files; choose one with --candidate N (see `quenta candidates`)</source>
        <translation>der Downgrade-Ordner enthält %1 Firmware-Dateien; wählen Sie eine mit --candidate N (siehe `quenta candidates`)</translation>
    </message>
    <message id="quenta.downgrade.chosen">
        <source>Downgrade firmware: %1 : ver %2.%3 (%4)</source>
        <translation>Downgrade-Firmware: %1 : Ver. %2.%3 (%4)</translation>
    </message>
    <message id="quenta.downgrade.noSuchCandidate">
        <source>there is no candidate %1; `quenta candidates` lists %2</source>
        <translation>es gibt keinen Kandidaten %1; `quenta candidates` listet %2</translation>
    </message>
    <message id="quenta.downgrade.none">
        <source>no usable firmware file in the downgrade folder %1; copy the firmware file there first</source>
        <translation>keine verwendbare Firmware-Datei im Downgrade-Ordner %1; kopieren Sie die Firmware-Datei zuerst dorthin</translation>
    </message>
    <message id="quenta.download.catalog">
        <source>Downloading the catalog from %1</source>
        <translation>Der Katalog wird von %1 geladen</translation>
    </message>
    <message id="quenta.download.catalogCancelled">
        <source>The catalog download was cancelled.</source>
        <translation>Das Laden des Katalogs wurde abgebrochen.</translation>
    </message>
    <message id="quenta.download.firmware">
        <source>Downloading the firmware from %1</source>
        <translation>Die Firmware wird von %1 geladen</translation>
    </message>
    <message id="quenta.download.firmwareCancelled">
        <source>The firmware download was cancelled.</source>
        <translation>Das Laden der Firmware wurde abgebrochen.</translation>
    </message>
    <message id="quenta.download.releaseNotes">
        <source>Downloading the release notes from %1</source>
        <translation>Die Versionshinweise werden von %1 geladen</translation>
    </message>
    <message id="quenta.download.releaseNotesCancelled">
        <source>The release notes download was cancelled.</source>
        <translation>Das Laden der Versionshinweise wurde abgebrochen.</translation>
    </message>
    <message id="quenta.firmware.unusable">
        <source>the firmware file %1 cannot be used: %2</source>
        <translation>die Firmware-Datei %1 kann nicht verwendet werden: %2</translation>
    </message>
    <message id="quenta.fleet.cancelled">
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message id="quenta.fleet.column.from">
        <source>FROM</source>
        <translation>VON</translation>
    </message>
    <message id="quenta.fleet.column.printer">
        <source>PRINTER</source>
        <translation>DRUCKER</translation>
    </message>
    <message id="quenta.fleet.column.result">
        <source>RESULT</source>
        <translation>ERGEBNIS</translation>
    </message>
    <message id="quenta.fleet.column.to">
        <source>TO</source>
        <translation>AUF</translation>
    </message>
    <message id="quenta.fleet.column.verified">
        <source>VERIFIED</source>
        <translation>BESTÄTIGT</translation>
    </message>
    <message id="quenta.fleet.done">
        <source>done</source>
        <translation>fertig</translation>
    </message>
    <message id="quenta.fleet.failed">
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message id="quenta.fleet.no">
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message id="quenta.fleet.noneUpdatable">
        <source>no printer found can take an update (see `quenta search`)</source>
        <translation>kein gefundener Drucker kann ein Update erhalten (siehe `quenta search`)</translation>
    </message>
    <message id="quenta.fleet.notChecked">
        <source>not checked</source>
        <translation>nicht geprüft</translation>
    </message>
    <message id="quenta.fleet.notVerified">
        <source>not verified</source>
        <translation>nicht bestätigt</translation>
    </message>
    <message id="quenta.fleet.nothingToDo">
        <source>nothing to do</source>
        <translation>nichts zu tun</translation>
    </message>
    <message id="quenta.fleet.waiting">
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message id="quenta.fleet.yes">
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message id="quenta.history.noReleaseNotes">
        <source>the catalog has no release notes for %1</source>
        <translation>der Katalog hat keine Versionshinweise für %1</translation>
    </message>
    <message id="quenta.history.none">
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message id="quenta.interrupt.duringFleetTransfer">
        <source>Firmware is being sent; stopping now could leave a printer unusable, so the transfers under way go on. No further printer starts.</source>
        <translation>Firmware wird gesendet; ein Abbruch jetzt könnte einen Drucker unbrauchbar machen, daher laufen die begonnenen Übertragungen weiter. Kein weiterer Drucker beginnt.</translation>
    </message>
    <message id="quenta.interrupt.duringTransfer">
        <source>The firmware is being sent; stopping now could leave the printer unusable, so the transfer goes on.</source>
        <translation>Die Firmware wird gesendet; ein Abbruch jetzt könnte den Drucker unbrauchbar machen, daher läuft die Übertragung weiter.</translation>
    </message>
    <message id="quenta.library.cannotLoad">
        <source>the printer I/O library %1 cannot be loaded (set QUENTA_COMMONLIB_PATH to the path of libBrivoCommonLib64.so)</source>
        <translation>die Drucker-E/A-Bibliothek %1 kann nicht geladen werden (setzen Sie QUENTA_COMMONLIB_PATH auf den Pfad von libBrivoCommonLib64.so)</translation>
    </message>
    <message id="quenta.library.missingFunction">
        <source>the printer I/O library %1 lacks one of the I/O service functions</source>
        <translation>der Drucker-E/A-Bibliothek %1 fehlt eine der Funktionen des E/A-Dienstes</translation>
    </message>
    <message id="quenta.library.notStarted">
        <source>the I/O service of the library %1 did not start (result %2)</source>
        <translation>der E/A-Dienst der Bibliothek %1 ist nicht gestartet (Ergebnis %2)</translation>
    </message>
    <message id="quenta.option.allAndPrinter">
        <source>--all and a PRINTER cannot be used together</source>
        <translation>--all und ein DRUCKER können nicht zusammen verwendet werden</translation>
    </message>
    <message id="quenta.option.candidateNumber">
        <source>the option --candidate needs a number 0 or above, not "%1"</source>
        <translation>die Option --candidate braucht eine Zahl ab 0, nicht „%1“</translation>
    </message>
    <message id="quenta.option.jobsNumber">
        <source>the option --jobs needs a number from 1 to 64, not "%1"</source>
        <translation>die Option --jobs braucht eine Zahl von 1 bis 64, nicht „%1“</translation>
    </message>
    <message id="quenta.option.needsFile">
        <source>the command %1 needs at least one file</source>
        <translation>der Befehl %1 braucht mindestens eine Datei</translation>
    </message>
    <message id="quenta.option.needsNonEmptyValue">
        <source>the option %1 needs a non-empty value</source>
        <translation>die Option %1 braucht einen nicht leeren Wert</translation>
    </message>
    <message id="quenta.option.needsPrinter">
        <source>the command %1 needs a printer (its index, address, machine name or unique id)</source>
        <translation>der Befehl %1 braucht einen Drucker (seinen Index, seine Adresse, seinen Gerätenamen oder seine eindeutige Kennung)</translation>
    </message>
    <message id="quenta.option.needsValue">
        <source>the option %1 needs a value</source>
        <translation>die Option %1 braucht einen Wert</translation>
    </message>
    <message id="quenta.option.noCandidate">
        <source>the command %1 takes no --candidate</source>
        <translation>der Befehl %1 nimmt kein --candidate</translation>
    </message>
    <message id="quenta.option.noCommand">
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message id="quenta.option.noNoVerify">
        <source>the command %1 takes no --no-verify</source>
        <translation>der Befehl %1 nimmt kein --no-verify</translation>
    </message>
    <message id="quenta.option.noOption">
        <source>the command %1 takes no %2</source>
        <translation>der Befehl %1 nimmt kein %2</translation>
    </message>
    <message id="quenta.option.noSource">
        <source>the command %1 takes no --web or --file</source>
        <translation>der Befehl %1 nimmt weder --web noch --file</translation>
    </message>
    <message id="quenta.option.noYes">
        <source>the command %1 takes no --yes</source>
        <translation>der Befehl %1 nimmt kein --yes</translation>
    </message>
    <message id="quenta.option.seeHelp">
        <source>Run quenta --help for the commands and options.</source>
        <translation>Rufen Sie quenta --help für die Befehle und Optionen auf.</translation>
    </message>
    <message id="quenta.option.unexpectedArgument">
        <source>the command %1 got an unexpected argument "%2"</source>
        <translation>der Befehl %1 hat ein unerwartetes Argument „%2“ erhalten</translation>
    </message>
    <message id="quenta.option.unknownCommand">
        <source>unknown command "%1"</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message id="quenta.option.unknownOption">
        <source>unknown option "%1"</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message id="quenta.option.webAndFile">
        <source>--web and --file cannot be used together</source>
        <translation>--web und --file können nicht zusammen verwendet werden</translation>
    </message>
    <message id="quenta.printer.ambiguous">
        <source>"%1" names %2 printers; nothing was sent. Give the index or the address of one:</source>
        <translation>„%1“ bezeichnet %2 Drucker; es wurde nichts gesendet. Geben Sie den Index oder die Adresse eines davon an:</translation>
    </message>
    <message id="quenta.printer.notFound">
        <source>no printer "%1" among the %2 printers found (give an index, a machine name, a unique id or an address from `quenta search`)</source>
        <translation>kein Drucker „%1“ unter den %2 gefundenen Druckern (geben Sie einen Index, einen Gerätenamen, eine eindeutige Kennung oder eine Adresse aus `quenta search` an)</translation>
    </message>
    <message id="quenta.progress.percent">
        <source>%1: %2%</source>
        <translation>%1: %2 %</translation>
    </message>
    <message id="quenta.progress.working">
        <source>%1: working</source>
        <translation>%1: läuft</translation>
    </message>
    <message id="quenta.question.answeredByInterrupt">
        <source>-&gt; %1 (interrupt)</source>
        <translation>-&gt; %1 (Unterbrechung)</translation>
    </message>
    <message id="quenta.question.answeredByNoInput">
        <source>-&gt; %1 (no input)</source>
        <translation>-&gt; %1 (keine Eingabe)</translation>
    </message>
    <message id="quenta.question.answeredYes">
        <source>-&gt; %1 (--yes)</source>
        <translation>-&gt; %1 (--yes)</translation>
    </message>
    <message id="quenta.question.prompt">
        <source>[%1 (default) / %2]? </source>
        <translation>[%1 (Standard) / %2]? </translation>
    </message>
    <message id="quenta.question.unclear">
        <source>Please answer with "%1" or "%2".</source>
        <translation>Bitte antworten Sie mit „%1“ oder „%2“.</translation>
    </message>
    <message id="quenta.report.allAnswered">
        <source>Every configured printer address answered.</source>
        <translation>Jede konfigurierte Druckeradresse hat geantwortet.</translation>
    </message>
    <message id="quenta.report.answered">
        <source>These printers answered, but none is of the firmware's models or has a firmware version this program updates:</source>
        <translation>Diese Drucker haben geantwortet, aber keiner ist von den Modellen der Firmware oder hat eine Firmware-Version, die dieses Programm aktualisiert:</translation>
    </message>
    <message id="quenta.report.answeredPrinter">
        <source>  %1 (%2, firmware %3) at %4</source>
        <translation>  %1 (%2, Firmware %3) unter %4</translation>
    </message>
    <message id="quenta.report.browsingOff">
        <source>DNS-SD browsing was off (BRIVO_BROWSE_SECONDS is 0).</source>
        <translation>Die DNS-SD-Suche war aus (BRIVO_BROWSE_SECONDS ist 0).</translation>
    </message>
    <message id="quenta.report.browsingOn">
        <source>DNS-SD browsing was on (%1 seconds).</source>
        <translation>Die DNS-SD-Suche war an (%1 Sekunden).</translation>
    </message>
    <message id="quenta.report.noAddresses">
        <source>No printer addresses are configured (BRIVO_PRINTER_URIS, %1).</source>
        <translation>Es sind keine Druckeradressen konfiguriert (BRIVO_PRINTER_URIS, %1).</translation>
    </message>
    <message id="quenta.report.noModels">
        <source>no printer was found: the firmware names no model</source>
        <translation>es wurde kein Drucker gefunden: die Firmware nennt kein Modell</translation>
    </message>
    <message id="quenta.report.noPrinter">
        <source>no printer of the firmware's models (%1) was found.</source>
        <translation>es wurde kein Drucker der Modelle der Firmware (%1) gefunden.</translation>
    </message>
    <message id="quenta.report.noneAnswered">
        <source>No printer answered.</source>
        <translation>Kein Drucker hat geantwortet.</translation>
    </message>
    <message id="quenta.report.unanswered">
        <source>These configured printer addresses did not answer:</source>
        <translation>Diese konfigurierten Druckeradressen haben nicht geantwortet:</translation>
    </message>
    <message id="quenta.search.alreadyRunning">
        <source>a search is already running</source>
        <translation>eine Suche läuft bereits</translation>
    </message>
    <message id="quenta.search.cancelled">
        <source>the search was cancelled</source>
        <translation>die Suche wurde abgebrochen</translation>
    </message>
    <message id="quenta.task.download">
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message id="quenta.task.search">
        <source>search</source>
        <translation>Suche</translation>
    </message>
    <message id="quenta.task.transfer">
        <source>transfer</source>
        <translation>Übertragung</translation>
    </message>
    <message id="quenta.transfer.started">
        <source>Sending the firmware to the printer. Do not turn the printer off.</source>
        <translation>Die Firmware wird an den Drucker gesendet. Schalten Sie den Drucker nicht aus.</translation>
    </message>
    <message id="quenta.trust.alreadyTrusted">
        <source>the certificate of the printer %1 is already trusted</source>
        <translation>dem Zertifikat des Druckers %1 wird bereits vertraut</translation>
    </message>
    <message id="quenta.trust.button">
        <source>Trust</source>
        <translation>Vertrauen</translation>
    </message>
    <message id="quenta.trust.cannotRead">
        <source>cannot read the TLS certificate of the printer %1 (result %2)</source>
        <translation>das TLS-Zertifikat des Druckers %1 kann nicht gelesen werden (Ergebnis %2)</translation>
    </message>
    <message id="quenta.trust.changed">
        <source>It is not the certificate trusted before. Only trust it if the printer's certificate was renewed on purpose.</source>
        <translation>Es ist nicht das Zertifikat, dem zuvor vertraut wurde. Vertrauen Sie ihm nur, wenn das Zertifikat des Druckers absichtlich erneuert wurde.</translation>
    </message>
    <message id="quenta.trust.declined">
        <source>the certificate of the printer %1 was not trusted</source>
        <translation>dem Zertifikat des Druckers %1 wurde nicht vertraut</translation>
    </message>
    <message id="quenta.trust.expired">
        <source>the certificate of the printer %1 has expired and cannot be trusted; renew the printer's certificate</source>
        <translation>das Zertifikat des Druckers %1 ist abgelaufen und kann nicht als vertrauenswürdig gelten; erneuern Sie das Zertifikat des Druckers</translation>
    </message>
    <message id="quenta.trust.firstTime">
        <source>Only trust it if it is the certificate the printer shows itself.</source>
        <translation>Vertrauen Sie ihm nur, wenn es das Zertifikat ist, das der Drucker selbst anzeigt.</translation>
    </message>
    <message id="quenta.trust.needsIpps">
        <source>the command trust needs the printer's ipps:// address (as the refusal of its certificate names it), not "%1"</source>
        <translation>der Befehl trust braucht die ipps://-Adresse des Druckers (wie die Ablehnung seines Zertifikats sie nennt), nicht „%1“</translation>
    </message>
    <message id="quenta.trust.noLongerTrusted">
        <source>the certificate of the printer %1 can no longer be trusted (result %2)</source>
        <translation>dem Zertifikat des Druckers %1 kann nicht mehr vertraut werden (Ergebnis %2)</translation>
    </message>
    <message id="quenta.trust.none">
        <source>none</source>
        <translation>keines</translation>
    </message>
    <message id="quenta.trust.notStored">
        <source>the certificate of the printer %1 was not trusted: it is no longer the one shown, or it cannot be stored (result %2)</source>
        <translation>dem Zertifikat des Druckers %1 wurde nicht vertraut: es ist nicht mehr das gezeigte, oder es kann nicht gespeichert werden (Ergebnis %2)</translation>
    </message>
    <message id="quenta.trust.presents">
        <source>The printer %1 presents the TLS certificate
  SHA-256 %2
  valid until %3
Trusted before: %4</source>
        <translation>Der Drucker %1 zeigt das TLS-Zertifikat
  SHA-256 %2
  gültig bis %3
Zuvor vertraut: %4</translation>
    </message>
    <message id="quenta.trust.question">
        <source>Trust this certificate for the printer %1?</source>
        <translation>Diesem Zertifikat für den Drucker %1 vertrauen?</translation>
    </message>
    <message id="quenta.trust.trusted">
        <source>the certificate SHA-256 %1 of the printer %2 is trusted now</source>
        <translation>dem Zertifikat SHA-256 %1 des Druckers %2 wird jetzt vertraut</translation>
    </message>
    <message id="quenta.update.cancelled">
        <source>the update was cancelled</source>
        <translation>das Update wurde abgebrochen</translation>
    </message>
    <message id="quenta.update.downloadCancelled">
        <source>the firmware download was cancelled</source>
        <translation>das Laden der Firmware wurde abgebrochen</translation>
    </message>
    <message id="quenta.update.endedWithStatus">
        <source>the update ended with status 0x%1</source>
        <translation>das Update endete mit dem Status 0x%1</translation>
    </message>
    <message id="quenta.update.notNeeded">
        <source>the printer %1 needs no update (%2)</source>
        <translation>der Drucker %1 braucht kein Update (%2)</translation>
    </message>
    <message id="quenta.update.notStarted">
        <source>the update did not start</source>
        <translation>das Update hat nicht begonnen</translation>
    </message>
    <message id="quenta.update.notStartedBecause">
        <source>the update did not start: %1</source>
        <translation>das Update hat nicht begonnen: %1</translation>
    </message>
    <message id="quenta.usage">
        <source>Usage: quenta [--catalog-base URL] COMMAND [OPTIONS]

Finds Velmora large-format printers and updates their firmware.

Commands:
  search [--web | --file FIRMWARE] [--json]
      Search the printers and list them with the firmware they can receive.
  update PRINTER... [--web | --file FIRMWARE] [--yes] [--no-verify] [--json]
      Search, then update PRINTER (its index, address, machine name or unique id)
      and check that it comes back running the new firmware. Several printers
      are updated together, up to --jobs at once, after one confirmation.
  update --all [--web | --file FIRMWARE] [--jobs N] [--yes] [--no-verify] [--json]
      Update every printer that can take the firmware.
  downgrade PRINTER [--candidate N] [--yes] [--no-verify] [--json]
      Put a firmware file of the downgrade folder on PRINTER.
  candidates [--json]
      List the firmware files of the downgrade folder.
  history PRINTER [--json]
      Show the release notes of the firmware PRINTER can receive from the web.
  analyze FILE... [--json]
      Tell the models, name, version and size of firmware files.
  trust PRINTER [--yes] [--json]
      Show the TLS certificate the printer at the ipps:// address PRINTER presents
      and, once confirmed, trust it in place of the one trusted before.

Options:
  --web                 firmware from the web catalog (the default)
  --file FIRMWARE       firmware from a file on this computer
  --candidate N         the downgrade candidate N of `quenta candidates`
  --yes, -y             answer every question with its default button
  --all                 every printer that can take an update (update)
  --jobs N              update up to N printers at once (1 to 64, default 4)
  --no-verify           end after the transfer, without checking the version
                        the printer reports when it is back
  --json                machine-readable output (JSON) on standard output
  --catalog-base URL    http or https address of the catalog server
  --help, -h            this text
  --version             the program's version

Exit codes:
  0   done
  1   failed
  2   nothing to do (up to date, or no update possible)
  3   cancelled
  4   no such printer, or none found
  5   firmware sent, but the printer did not come back in time to show it
  64  bad usage

Environment:
  QUENTA_CATALOG_BASE    catalog server address when --catalog-base is not given
  QUENTA_COMMONLIB_PATH  path of libBrivoCommonLib64.so to load
  QUENTA_VERIFY_TIMEOUT_SECONDS  how long to wait for an updated printer to
                         come back (default 600)
</source>
        <translation>Aufruf: quenta [--catalog-base URL] BEFEHL [OPTIONEN]

Findet Velmora-Großformatdrucker und aktualisiert ihre Firmware.

Befehle:
  search [--web | --file FIRMWARE] [--json]
      Die Drucker suchen und mit der Firmware auflisten, die sie erhalten können.
  update PRINTER... [--web | --file FIRMWARE] [--yes] [--no-verify] [--json]
      Suchen, dann PRINTER aktualisieren (sein Index, seine Adresse, sein Gerätename oder
      seine eindeutige Kennung) und prüfen, dass er mit der neuen Firmware zurückkommt.
      Mehrere Drucker werden gemeinsam aktualisiert, bis zu --jobs gleichzeitig, nach einer
      einzigen Bestätigung.
  update --all [--web | --file FIRMWARE] [--jobs N] [--yes] [--no-verify] [--json]
      Jeden Drucker aktualisieren, der die Firmware erhalten kann.
  downgrade PRINTER [--candidate N] [--yes] [--no-verify] [--json]
      Eine Firmware-Datei des Downgrade-Ordners auf PRINTER installieren.
  candidates [--json]
      Die Firmware-Dateien des Downgrade-Ordners auflisten.
  history PRINTER [--json]
      Die Versionshinweise der Firmware zeigen, die PRINTER aus dem Internet erhalten kann.
  analyze FILE... [--json]
      Modelle, Name, Version und Größe von Firmware-Dateien nennen.
  trust PRINTER [--yes] [--json]
      Das TLS-Zertifikat zeigen, das der Drucker unter der ipps://-Adresse PRINTER vorlegt,
      und ihm nach Bestätigung anstelle des zuvor vertrauten vertrauen.

Optionen:
  --web                 Firmware aus dem Internet-Katalog (Standard)
  --file FIRMWARE       Firmware aus einer Datei auf diesem Computer
  --candidate N         der Downgrade-Kandidat N von `quenta candidates`
  --yes, -y             jede Frage mit ihrer Standardschaltfläche beantworten
  --all                 jeder Drucker, der ein Update erhalten kann (update)
  --jobs N              bis zu N Drucker gleichzeitig aktualisieren (1 bis 64, Standard 4)
  --no-verify           nach der Übertragung enden, ohne die Version zu prüfen, die der
                        Drucker meldet, wenn er zurück ist
  --json                maschinenlesbare Ausgabe (JSON) auf der Standardausgabe
  --catalog-base URL    http- oder https-Adresse des Katalogservers
  --help, -h            dieser Text
  --version             die Version des Programms

Exit-Codes:
  0   fertig
  1   fehlgeschlagen
  2   nichts zu tun (aktuell, oder kein Update möglich)
  3   abgebrochen
  4   kein solcher Drucker, oder keiner gefunden
  5   Firmware gesendet, aber der Drucker kam nicht rechtzeitig zurück, um sie zu zeigen
  64  falscher Aufruf

Umgebung:
  QUENTA_CATALOG_BASE    Adresse des Katalogservers, wenn --catalog-base fehlt
  QUENTA_COMMONLIB_PATH  Pfad der zu ladenden libBrivoCommonLib64.so
  QUENTA_VERIFY_TIMEOUT_SECONDS  wie lange auf die Rückkehr eines aktualisierten
                         Druckers gewartet wird (Standard 600)
</translation>
    </message>
    <message id="quenta.verify.notChecked">
        <source>not checked (--no-verify)</source>
        <translation>nicht geprüft (--no-verify)</translation>
    </message>
    <message id="quenta.verify.notInstalled">
        <source>no firmware was installed</source>
        <translation>es wurde keine Firmware installiert</translation>
    </message>
    <message id="quenta.verify.waiting">
        <source>%1 (waiting for the printer to report %2)</source>
        <translation>%1 (es wird gewartet, bis der Drucker %2 meldet)</translation>
    </message>
    <message id="quenta.version">
        <source>quenta %1 (build %2)</source>
        <translation>quenta %1 (Build %2)</translation>
    </message>
</context>
</TS>
