<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Drucker werden gesucht</translation>
    </message>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Drucker werden gesucht.</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>Es ist nichts weiter zu tun.</translation>
    </message>
    <message id="WID118">
        <source>Printer Name</source>
        <translation>Druckername</translation>
    </message>
    <message id="WID119">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="WID120">
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message id="WID121">
        <source>Current Version</source>
        <translation>Aktuelle Version</translation>
    </message>
    <message id="WID122">
        <source>Update Version</source>
        <translation>Update-Version</translation>
    </message>
    <message id="WID123">
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message id="WID124">
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message id="WID125">
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message id="WID139">
        <source>Downgrade Firmware</source>
        <translation>Firmware-Downgrade</translation>
    </message>
    <message id="WID140">
        <source>Select the firmware to install:</source>
        <translation>Wählen Sie die zu installierende Firmware:</translation>
    </message>
    <message id="WID141">
        <source>The printers of the model this firmware is for are searched again, and the selected firmware is offered for them.</source>
        <translation>Die Drucker des Modells, für das diese Firmware bestimmt ist, werden erneut gesucht, und die gewählte Firmware wird ihnen angeboten.</translation>
    </message>
    <message id="WID142">
        <source>Install older firmware only when you have been asked to. Do not turn the printer off while the firmware is being sent.</source>
        <translation>Installieren Sie ältere Firmware nur, wenn Sie dazu aufgefordert wurden. Schalten Sie den Drucker nicht aus, während die Firmware gesendet wird.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID144">
        <source>Updating Firmware</source>
        <translation>Firmware wird aktualisiert</translation>
    </message>
    <message id="WID145">
        <source>Sending the firmware to the printer...</source>
        <translation>Die Firmware wird an den Drucker gesendet...</translation>
    </message>
    <message id="WID146">
        <source>Do not turn the printer off or disconnect it until the update is complete.</source>
        <translation>Schalten Sie den Drucker nicht aus und trennen Sie ihn nicht, bis das Update abgeschlossen ist.</translation>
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
    <message id="WID158">
        <source>No firmware for a downgrade was found.</source>
        <translation>Es wurde keine Firmware für ein Downgrade gefunden.</translation>
    </message>
    <message id="WID159">
        <source>Copy the firmware files you want to install into this folder, then try again:</source>
        <translation>Kopieren Sie die zu installierenden Firmware-Dateien in diesen Ordner und versuchen Sie es dann erneut:</translation>
    </message>
    <message id="WID171">
        <source>The printer communication library could not be started.</source>
        <translation>Die Bibliothek für die Druckerkommunikation konnte nicht gestartet werden.</translation>
    </message>
    <message id="WID172">
        <source>Reinstall QuentaTool, then start it again.</source>
        <translation>Installieren Sie QuentaTool neu und starten Sie es dann erneut.</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>Das Update ist abgeschlossen.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Prüfen Sie den Drucker, bevor Sie ihn verwenden.</translation>
    </message>
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Möchten Sie QuentaTool beenden?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Drucker, die noch nicht aktualisiert sind, können beim nächsten Mal aktualisiert werden.</translation>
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
        <source>The printer is stopped.</source>
        <translation>Der Drucker ist angehalten.</translation>
    </message>
    <message id="WID193">
        <source>Resolve the printer's error, then try again.</source>
        <translation>Beheben Sie den Fehler des Druckers und versuchen Sie es dann erneut.</translation>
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
    <message id="WID202">
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message id="WID203">
        <source>All Printers</source>
        <translation>Alle Drucker</translation>
    </message>
    <message id="WID204">
        <source>Search Again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message id="WID205">
        <source>Update...</source>
        <translation>Aktualisieren...</translation>
    </message>
    <message id="WID209">
        <source>No printer was found.</source>
        <translation>Es wurde kein Drucker gefunden.</translation>
    </message>
    <message id="WID210">
        <source>Check that the printer is on and connected to the network or by USB, then search again.</source>
        <translation>Prüfen Sie, ob der Drucker eingeschaltet und mit dem Netzwerk oder per USB verbunden ist, und suchen Sie dann erneut.</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Stellen Sie vor dem Update sicher, dass der Drucker eingeschaltet ist, nicht druckt und keinen Fehler hat. Schalten Sie während des Updates weder den Drucker noch diesen Computer aus.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Warten Sie, bis der Drucker bereit ist, bevor Sie ihn verwenden.</translation>
    </message>
    <message id="WID300">
        <source>Download the latest firmware from the web</source>
        <translation>Die neueste Firmware aus dem Internet laden</translation>
    </message>
    <message id="WID301">
        <source>Use a firmware file on this computer</source>
        <translation>Eine Firmware-Datei auf diesem Computer verwenden</translation>
    </message>
    <message id="WID302">
        <source>Downloading the firmware information...</source>
        <translation>Die Firmware-Informationen werden geladen...</translation>
    </message>
    <message id="WID303">
        <source>Downloading %@...</source>
        <translation>%@ wird geladen...</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Update-Informationen anzeigen...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Schließen</translation>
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
    <message id="WID314">
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>Der Firmware-Katalog hat ein neueres Format, als diese Version des Programms lesen kann. Aktualisieren Sie das Programm.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>Es ist nicht genug freier Speicherplatz vorhanden, um die Firmware zu laden.</translation>
    </message>
    <message id="WID318">
        <source>Choose the Firmware</source>
        <translation>Firmware auswählen</translation>
    </message>
    <message id="WID319">
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message id="WID320">
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message id="WID321">
        <source>The server %@ asks for a user name and password.</source>
        <translation>Der Server %@ verlangt einen Benutzernamen und ein Passwort.</translation>
    </message>
    <message id="WID322">
        <source>Realm: %@</source>
        <translation>Bereich: %@</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>Die Firmware-Datei wurde bereits geladen. Die vorhandene Datei verwenden?</translation>
    </message>
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Drucker: %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Standort: %@</translation>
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
    <message id="WID421">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="WID422">
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message id="WID423">
        <source>Not verified</source>
        <translation>Nicht bestätigt</translation>
    </message>
    <message id="WID424">
        <source>Nothing to do</source>
        <translation>Nichts zu tun</translation>
    </message>
    <message id="WID425">
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message id="WID426">
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message id="WID427">
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message id="WIDM100M">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WIDM101M">
        <source>About %@</source>
        <translation>Über %@</translation>
    </message>
    <message id="WIDM103M">
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message id="WIDM104M">
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message id="WIDM105M">
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message id="WIDM106M">
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message id="WIDM107M">
        <source>Quit %@</source>
        <translation>%@ beenden</translation>
    </message>
    <message id="WIDM108M">
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message id="WIDM109M">
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message id="WIDM110M">
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message id="WIDM111M">
        <source>Search Again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message id="WIDM112M">
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message id="WIDM113M">
        <source>Update Firmware...</source>
        <translation>Firmware aktualisieren...</translation>
    </message>
    <message id="WIDM114M">
        <source>Update Information...</source>
        <translation>Update-Informationen...</translation>
    </message>
</context>
</TS>
