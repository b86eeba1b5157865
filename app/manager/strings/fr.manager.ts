<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Recherche d'imprimantes en cours.</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>Aucune autre action n'est nécessaire.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID147">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="WID155">
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message id="WID156">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>La mise à jour est terminée.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Vérifiez l'imprimante avant de l'utiliser.</translation>
    </message>
    <message id="WID186">
        <source>The firmware update is complete.</source>
        <translation>La mise à jour du micrologiciel est terminée.</translation>
    </message>
    <message id="WID188">
        <source>The printer restarts with the new firmware.</source>
        <translation>L'imprimante redémarre avec le nouveau micrologiciel.</translation>
    </message>
    <message id="WID190">
        <source>The firmware update failed.</source>
        <translation>La mise à jour du micrologiciel a échoué.</translation>
    </message>
    <message id="WID191">
        <source>Check the printer and its connection, then try again.</source>
        <translation>Vérifiez l'imprimante et sa connexion, puis réessayez.</translation>
    </message>
    <message id="WID192">
        <source>Printer in use</source>
        <translation>Imprimante occupée</translation>
    </message>
    <message id="WID193">
        <source>The printer is in use. Try again later.</source>
        <translation>L'imprimante est occupée. Réessayez plus tard.</translation>
    </message>
    <message id="WID194">
        <source>The printer is offline.</source>
        <translation>L'imprimante est hors ligne.</translation>
    </message>
    <message id="WID195">
        <source>Turn the printer on and connect it, then try again.</source>
        <translation>Allumez l'imprimante et connectez-la, puis réessayez.</translation>
    </message>
    <message id="WID196">
        <source>Cannot communicate with the printer.</source>
        <translation>Impossible de communiquer avec l'imprimante.</translation>
    </message>
    <message id="WID197">
        <source>Check that the printer is on and connected, and that the firmware file is available.</source>
        <translation>Vérifiez que l'imprimante est allumée et connectée, et que le fichier de micrologiciel est disponible.</translation>
    </message>
    <message id="WID200">
        <source>Update the printer's firmware?</source>
        <translation>Mettre à jour le micrologiciel de l'imprimante ?</translation>
    </message>
    <message id="WID201">
        <source>Do not turn the printer off and do not disconnect it while the firmware is being sent.</source>
        <translation>N'éteignez pas l'imprimante et ne la débranchez pas pendant l'envoi du micrologiciel.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Attendez que l'imprimante soit prête avant de l'utiliser.</translation>
    </message>
    <message id="WID304">
        <source>the firmware data</source>
        <translation>les données du micrologiciel</translation>
    </message>
    <message id="WID305">
        <source>Could not download %@.</source>
        <translation>Impossible de télécharger %@.</translation>
    </message>
    <message id="WID306">
        <source>Update Information</source>
        <translation>Informations de mise à jour</translation>
    </message>
    <message id="WID307">
        <source>New Version</source>
        <translation>Nouvelle version</translation>
    </message>
    <message id="WID308">
        <source>Do you want to update the firmware now?</source>
        <translation>Voulez-vous mettre à jour le micrologiciel maintenant ?</translation>
    </message>
    <message id="WID311">
        <source>This can take a minute.</source>
        <translation>Cela peut prendre une minute.</translation>
    </message>
    <message id="WID312">
        <source>The selected firmware file cannot be used.</source>
        <translation>Le fichier de micrologiciel sélectionné ne peut pas être utilisé.</translation>
    </message>
    <message id="WID313">
        <source>Cancelling the search...</source>
        <translation>Annulation de la recherche...</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>Le catalogue des micrologiciels est dans un format plus récent que celui que cette version du programme sait lire. Mettez le programme à jour.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>L'espace disque libre est insuffisant pour télécharger le micrologiciel.</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>Le fichier de micrologiciel a déjà été téléchargé. Utiliser le fichier existant ?</translation>
    </message>
    <message id="WID410">
        <source>Checking the firmware version...</source>
        <translation>Vérification de la version du micrologiciel...</translation>
    </message>
    <message id="WID411">
        <source>The printer now runs firmware %@.</source>
        <translation>L'imprimante utilise maintenant le micrologiciel %@.</translation>
    </message>
    <message id="WID412">
        <source>The printer still reports firmware %@.</source>
        <translation>L'imprimante indique toujours le micrologiciel %@.</translation>
    </message>
    <message id="WID413">
        <source>The printer did not come back within %@ seconds.</source>
        <translation>L'imprimante n'est pas revenue dans les %@ secondes.</translation>
    </message>
    <message id="WID414">
        <source>The firmware was sent, but the printer does not run it.</source>
        <translation>Le micrologiciel a été envoyé, mais l'imprimante ne l'utilise pas.</translation>
    </message>
    <message id="WID415">
        <source>The check of the firmware version was stopped.</source>
        <translation>La vérification de la version du micrologiciel a été arrêtée.</translation>
    </message>
    <message id="WID416">
        <source>Update the firmware of these %@ printers?</source>
        <translation>Mettre à jour le micrologiciel de ces %@ imprimantes ?</translation>
    </message>
    <message id="WID417">
        <source>%1 of %2 printers</source>
        <translation>%1 sur %2 imprimantes</translation>
    </message>
    <message id="WID418">
        <source>Update report</source>
        <translation>Rapport de mise à jour</translation>
    </message>
    <message id="WID419">
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message id="WID420">
        <source>Verified</source>
        <translation>Vérifié</translation>
    </message>
    <message id="quenta.flow.alreadyRunning">
        <source>an update is already running</source>
        <translation>une mise à jour est déjà en cours</translation>
    </message>
    <message id="quenta.flow.cannotLock">
        <source>the update of %1 cannot be locked: %2</source>
        <translation>la mise à jour de %1 ne peut pas être verrouillée : %2</translation>
    </message>
    <message id="quenta.flow.catalogNewer">
        <source>catalog format version newer than 1.0</source>
        <translation>version du format de catalogue plus récente que 1.0</translation>
    </message>
    <message id="quenta.flow.catalogUnreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>le catalogue des micrologiciels ou ses notes de version ne peuvent pas être lus (erreur %1)</translation>
    </message>
    <message id="quenta.flow.downloadFailed">
        <source>the download of %1 failed</source>
        <translation>le téléchargement de %1 a échoué</translation>
    </message>
    <message id="quenta.flow.freeSpaceUnknown">
        <source>the free disk space of the home folder cannot be read</source>
        <translation>l'espace disque libre du dossier personnel ne peut pas être lu</translation>
    </message>
    <message id="quenta.flow.httpStatus">
        <source>HTTP status %1: %2</source>
        <translation>état HTTP %1 : %2</translation>
    </message>
    <message id="quenta.flow.lockedElsewhere">
        <source>another update of %1 is running</source>
        <translation>une autre mise à jour de %1 est en cours</translation>
    </message>
    <message id="quenta.flow.noAddress">
        <source>no download address is known</source>
        <translation>aucune adresse de téléchargement n'est connue</translation>
    </message>
    <message id="quenta.flow.noCredentials">
        <source>the server at %1 asked for credentials and none were given</source>
        <translation>le serveur %1 a demandé des identifiants et aucun n'a été donné</translation>
    </message>
    <message id="quenta.flow.noDownloadAddress">
        <source>the catalog gives no usable download address or file name for the model %1</source>
        <translation>le catalogue ne donne aucune adresse de téléchargement ni aucun nom de fichier utilisable pour le modèle %1</translation>
    </message>
    <message id="quenta.flow.noFileName">
        <source>no file name in the download folder can be made for %1</source>
        <translation>aucun nom de fichier ne peut être formé dans le dossier de téléchargement pour %1</translation>
    </message>
    <message id="quenta.flow.notEnoughSpace">
        <source>not enough free disk space in the home folder: %1 bytes free, %2 bytes needed</source>
        <translation>espace disque libre insuffisant dans le dossier personnel : %1 octets libres, %2 octets nécessaires</translation>
    </message>
    <message id="quenta.flow.wrongDownload">
        <source>the downloaded firmware file is not the file the catalog names for the model %1 (other model or other size); it was deleted</source>
        <translation>le fichier de micrologiciel téléchargé n'est pas celui que le catalogue indique pour le modèle %1 (autre modèle ou autre taille) ; il a été supprimé</translation>
    </message>
</context>
</TS>
