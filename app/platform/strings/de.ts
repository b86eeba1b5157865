<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name></name>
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
    <message id="WID126">
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message id="WID127">
        <source>Printer in use</source>
        <translation>Drucker belegt</translation>
    </message>
    <message id="WID128">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="WID129">
        <source>Cannot communicate with the printer</source>
        <translation>Keine Kommunikation mit dem Drucker möglich</translation>
    </message>
    <message id="WID130">
        <source>Updating firmware...</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message id="WID131">
        <source>Firmware sent</source>
        <translation>Firmware gesendet</translation>
    </message>
    <message id="WID132">
        <source>Update failed</source>
        <translation>Update fehlgeschlagen</translation>
    </message>
    <message id="WID133">
        <source>Up to date</source>
        <translation>Aktuell</translation>
    </message>
    <message id="WID134">
        <source>Update completed</source>
        <translation>Update abgeschlossen</translation>
    </message>
    <message id="WID135">
        <source>Completed</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message id="WID136">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="WID137">
        <source>Unknown printer</source>
        <translation>Unbekannter Drucker</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
</context>
</TS>
