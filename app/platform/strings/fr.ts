<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID118">
        <source>Printer Name</source>
        <translation>Nom de l'imprimante</translation>
    </message>
    <message id="WID119">
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message id="WID120">
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message id="WID121">
        <source>Current Version</source>
        <translation>Version actuelle</translation>
    </message>
    <message id="WID122">
        <source>Update Version</source>
        <translation>Version de mise à jour</translation>
    </message>
    <message id="WID123">
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message id="WID124">
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message id="WID125">
        <source>Administrator</source>
        <translation>Administrateur</translation>
    </message>
    <message id="WID126">
        <source>Update available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message id="WID127">
        <source>Printer in use</source>
        <translation>Imprimante occupée</translation>
    </message>
    <message id="WID128">
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message id="WID129">
        <source>Cannot communicate with the printer</source>
        <translation>Impossible de communiquer avec l'imprimante</translation>
    </message>
    <message id="WID130">
        <source>Updating firmware...</source>
        <translation>Mise à jour du micrologiciel...</translation>
    </message>
    <message id="WID131">
        <source>Firmware sent</source>
        <translation>Micrologiciel envoyé</translation>
    </message>
    <message id="WID132">
        <source>Update failed</source>
        <translation>Échec de la mise à jour</translation>
    </message>
    <message id="WID133">
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message id="WID134">
        <source>Update completed</source>
        <translation>Mise à jour terminée</translation>
    </message>
    <message id="WID135">
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message id="WID136">
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message id="WID137">
        <source>Unknown printer</source>
        <translation>Imprimante inconnue</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
</context>
</TS>
