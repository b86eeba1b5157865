<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID118">
        <source>Printer Name</source>
        <translation>Printer Name</translation>
    </message>
    <message id="WID119">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="WID120">
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message id="WID121">
        <source>Current Version</source>
        <translation>Current Version</translation>
    </message>
    <message id="WID122">
        <source>Update Version</source>
        <translation>Update Version</translation>
    </message>
    <message id="WID123">
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message id="WID124">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="WID125">
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message id="WID126">
        <source>Update available</source>
        <translation>Update available</translation>
    </message>
    <message id="WID127">
        <source>Printer in use</source>
        <translation>Printer in use</translation>
    </message>
    <message id="WID128">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="WID129">
        <source>Cannot communicate with the printer</source>
        <translation>Cannot communicate with the printer</translation>
    </message>
    <message id="WID130">
        <source>Updating firmware...</source>
        <translation>Updating firmware...</translation>
    </message>
    <message id="WID131">
        <source>Firmware sent</source>
        <translation>Firmware sent</translation>
    </message>
    <message id="WID132">
        <source>Update failed</source>
        <translation>Update failed</translation>
    </message>
    <message id="WID133">
        <source>Up to date</source>
        <translation>Up to date</translation>
    </message>
    <message id="WID134">
        <source>Update completed</source>
        <translation>Update completed</translation>
    </message>
    <message id="WID135">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="WID136">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="WID137">
        <source>Unknown printer</source>
        <translation>Unknown printer</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Network</translation>
    </message>
</context>
</TS>
