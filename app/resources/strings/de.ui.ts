<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Drucker werden gesucht</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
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
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Möchten Sie QuentaTool beenden?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Drucker, die noch nicht aktualisiert sind, können beim nächsten Mal aktualisiert werden.</translation>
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
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Stellen Sie vor dem Update sicher, dass der Drucker eingeschaltet ist, nicht druckt und keinen Fehler hat. Schalten Sie während des Updates weder den Drucker noch diesen Computer aus.</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Update-Informationen anzeigen...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="WID314">
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Weiter</translation>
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
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Drucker: %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Standort: %@</translation>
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
