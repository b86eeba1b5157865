<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Drucker werden gesucht.</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>Es ist nichts weiter zu tun.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID147">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="WID155">
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="WID156">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>Das Update ist abgeschlossen.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Prüfen Sie den Drucker, bevor Sie ihn verwenden.</translation>
    </message>
    <message id="WID186">
        <source>The firmware update is complete.</source>
        <translation>Das Firmware-Update ist abgeschlossen.</translation>
    </message>
    <message id="WID188">
        <source>The printer restarts with the new firmware.</source>
        <translation>Der Drucker startet mit der neuen Firmware neu.</translation>
    </message>
    <message id="WID190">
        <source>The firmware update failed.</source>
        <translation>Das Firmware-Update ist fehlgeschlagen.</translation>
    </message>
    <message id="WID191">
        <source>Check the printer and its connection, then try again.</source>
        <translation>Prüfen Sie den Drucker und seine Verbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message id="WID192">
        <source>Printer in use</source>
        <translation>Drucker belegt</translation>
    </message>
    <message id="WID193">
        <source>The printer is in use. Try again later.</source>
        <translation>Der Drucker ist belegt. Versuchen Sie es später erneut.</translation>
    </message>
    <message id="WID194">
        <source>The printer is offline.</source>
        <translation>Der Drucker ist offline.</translation>
    </message>
    <message id="WID195">
        <source>Turn the printer on and connect it, then try again.</source>
        <translation>Schalten Sie den Drucker ein und schließen Sie ihn an, und versuchen Sie es dann erneut.</translation>
    </message>
    <message id="WID196">
        <source>Cannot communicate with the printer.</source>
        <translation>Keine Kommunikation mit dem Drucker möglich.</translation>
    </message>
    <message id="WID197">
        <source>Check that the printer is on and connected, and that the firmware file is available.</source>
        <translation>Prüfen Sie, ob der Drucker eingeschaltet und angeschlossen ist und die Firmware-Datei verfügbar ist.</translation>
    </message>
    <message id="WID200">
        <source>Update the printer's firmware?</source>
        <translation>Die Firmware des Druckers aktualisieren?</translation>
    </message>
    <message id="WID201">
        <source>Do not turn the printer off and do not disconnect it while the firmware is being sent.</source>
        <translation>Schalten Sie den Drucker nicht aus und trennen Sie ihn nicht, während die Firmware gesendet wird.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Warten Sie, bis der Drucker bereit ist, bevor Sie ihn verwenden.</translation>
    </message>
    <message id="WID304">
        <source>the firmware data</source>
        <translation>die Firmware-Daten</translation>
    </message>
    <message id="WID305">
        <source>Could not download %@.</source>
        <translation>%@ konnte nicht geladen werden.</translation>
    </message>
    <message id="WID306">
        <source>Update Information</source>
        <translation>Update-Informationen</translation>
    </message>
    <message id="WID307">
        <source>New Version</source>
        <translation>Neue Version</translation>
    </message>
    <message id="WID308">
        <source>Do you want to update the firmware now?</source>
        <translation>Möchten Sie die Firmware jetzt aktualisieren?</translation>
    </message>
    <message id="WID311">
        <source>This can take a minute.</source>
        <translation>Das kann eine Minute dauern.</translation>
    </message>
    <message id="WID312">
        <source>The selected firmware file cannot be used.</source>
        <translation>Die gewählte Firmware-Datei kann nicht verwendet werden.</translation>
    </message>
    <message id="WID313">
        <source>Cancelling the search...</source>
        <translation>Die Suche wird abgebrochen...</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>Der Firmware-Katalog hat ein neueres Format, als diese Version des Programms lesen kann. Aktualisieren Sie das Programm.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>Es ist nicht genug freier Speicherplatz vorhanden, um die Firmware zu laden.</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>Die Firmware-Datei wurde bereits geladen. Die vorhandene Datei verwenden?</translation>
    </message>
    <message id="WID410">
        <source>Checking the firmware version...</source>
        <translation>Die Firmware-Version wird geprüft...</translation>
    </message>
    <message id="WID411">
        <source>The printer now runs firmware %@.</source>
        <translation>Der Drucker verwendet jetzt die Firmware %@.</translation>
    </message>
    <message id="WID412">
        <source>The printer still reports firmware %@.</source>
        <translation>Der Drucker meldet weiterhin die Firmware %@.</translation>
    </message>
    <message id="WID413">
        <source>The printer did not come back within %@ seconds.</source>
        <translation>Der Drucker hat sich nicht innerhalb von %@ Sekunden zurückgemeldet.</translation>
    </message>
    <message id="WID414">
        <source>The firmware was sent, but the printer does not run it.</source>
        <translation>Die Firmware wurde gesendet, aber der Drucker verwendet sie nicht.</translation>
    </message>
    <message id="WID415">
        <source>The check of the firmware version was stopped.</source>
        <translation>Die Prüfung der Firmware-Version wurde abgebrochen.</translation>
    </message>
    <message id="WID416">
        <source>Update the firmware of these %@ printers?</source>
        <translation>Die Firmware dieser %@ Drucker aktualisieren?</translation>
    </message>
    <message id="WID417">
        <source>%1 of %2 printers</source>
        <translation>%1 von %2 Druckern</translation>
    </message>
    <message id="WID418">
        <source>Update report</source>
        <translation>Update-Bericht</translation>
    </message>
    <message id="WID419">
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message id="WID420">
        <source>Verified</source>
        <translation>Bestätigt</translation>
    </message>
    <message id="quenta.flow.alreadyRunning">
        <source>an update is already running</source>
        <translation>ein Update läuft bereits</translation>
    </message>
    <message id="quenta.flow.cannotLock">
        <source>the update of %1 cannot be locked: %2</source>
        <translation>das Update von %1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message id="quenta.flow.catalogNewer">
        <source>catalog format version newer than 1.0</source>
        <translation>Version des Katalogformats neuer als 1.0</translation>
    </message>
    <message id="quenta.flow.catalogUnreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>der Firmware-Katalog oder seine Versionshinweise können nicht gelesen werden (Fehler %1)</translation>
    </message>
    <message id="quenta.flow.downloadFailed">
        <source>the download of %1 failed</source>
        <translation>das Laden von %1 ist fehlgeschlagen</translation>
    </message>
    <message id="quenta.flow.freeSpaceUnknown">
        <source>the free disk space of the home folder cannot be read</source>
        <translation>der freie Speicherplatz des persönlichen Ordners kann nicht gelesen werden</translation>
    </message>
    <message id="quenta.flow.httpStatus">
        <source>HTTP status %1: %2</source>
        <translation>HTTP-Status %1: %2</translation>
    </message>
    <message id="quenta.flow.lockedElsewhere">
        <source>another update of %1 is running</source>
        <translation>ein anderes Update von %1 läuft</translation>
    </message>
    <message id="quenta.flow.noAddress">
        <source>no download address is known</source>
        <translation>es ist keine Download-Adresse bekannt</translation>
    </message>
    <message id="quenta.flow.noCredentials">
        <source>the server at %1 asked for credentials and none were given</source>
        <translation>der Server %1 verlangte Anmeldedaten, und es wurden keine angegeben</translation>
    </message>
    <message id="quenta.flow.noDownloadAddress">
        <source>the catalog gives no usable download address or file name for the model %1</source>
        <translation>der Katalog nennt für das Modell %1 keine brauchbare Download-Adresse und keinen Dateinamen</translation>
    </message>
    <message id="quenta.flow.noFileName">
        <source>no file name in the download folder can be made for %1</source>
        <translation>im Download-Ordner lässt sich für %1 kein Dateiname bilden</translation>
    </message>
    <message id="quenta.flow.notEnoughSpace">
        <source>not enough free disk space in the home folder: %1 bytes free, %2 bytes needed</source>
        <translation>nicht genug freier Speicherplatz im persönlichen Ordner: %1 Bytes frei, %2 Bytes nötig</translation>
    </message>
    <message id="quenta.flow.wrongDownload">
        <source>the downloaded firmware file is not the file the catalog names for the model %1 (other model or other size); it was deleted</source>
        <translation>die geladene Firmware-Datei ist nicht die Datei, die der Katalog für das Modell %1 nennt (anderes Modell oder andere Größe); sie wurde gelöscht</translation>
    </message>
</context>
</TS>
