<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Recherche d'imprimantes</translation>
    </message>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Recherche d'imprimantes en cours.</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>Aucune autre action n'est nécessaire.</translation>
    </message>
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
    <message id="WID139">
        <source>Downgrade Firmware</source>
        <translation>Rétrograder le micrologiciel</translation>
    </message>
    <message id="WID140">
        <source>Select the firmware to install:</source>
        <translation>Sélectionnez le micrologiciel à installer :</translation>
    </message>
    <message id="WID141">
        <source>The printers of the model this firmware is for are searched again, and the selected firmware is offered for them.</source>
        <translation>Les imprimantes du modèle auquel ce micrologiciel est destiné sont recherchées à nouveau, et le micrologiciel sélectionné leur est proposé.</translation>
    </message>
    <message id="WID142">
        <source>Install older firmware only when you have been asked to. Do not turn the printer off while the firmware is being sent.</source>
        <translation>N'installez un micrologiciel plus ancien que si on vous l'a demandé. N'éteignez pas l'imprimante pendant l'envoi du micrologiciel.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID144">
        <source>Updating Firmware</source>
        <translation>Mise à jour du micrologiciel</translation>
    </message>
    <message id="WID145">
        <source>Sending the firmware to the printer...</source>
        <translation>Envoi du micrologiciel à l'imprimante...</translation>
    </message>
    <message id="WID146">
        <source>Do not turn the printer off or disconnect it until the update is complete.</source>
        <translation>N'éteignez pas l'imprimante et ne la débranchez pas avant la fin de la mise à jour.</translation>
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
    <message id="WID158">
        <source>No firmware for a downgrade was found.</source>
        <translation>Aucun micrologiciel pour une rétrogradation n'a été trouvé.</translation>
    </message>
    <message id="WID159">
        <source>Copy the firmware files you want to install into this folder, then try again:</source>
        <translation>Copiez les fichiers de micrologiciel à installer dans ce dossier, puis réessayez :</translation>
    </message>
    <message id="WID171">
        <source>The printer communication library could not be started.</source>
        <translation>La bibliothèque de communication avec les imprimantes n'a pas pu être démarrée.</translation>
    </message>
    <message id="WID172">
        <source>Reinstall QuentaTool, then start it again.</source>
        <translation>Réinstallez QuentaTool, puis redémarrez-le.</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>La mise à jour est terminée.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Vérifiez l'imprimante avant de l'utiliser.</translation>
    </message>
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Voulez-vous quitter QuentaTool ?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Les imprimantes qui ne sont pas encore à jour pourront être mises à jour la prochaine fois.</translation>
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
        <source>The printer is stopped.</source>
        <translation>L'imprimante est arrêtée.</translation>
    </message>
    <message id="WID193">
        <source>Resolve the printer's error, then try again.</source>
        <translation>Corrigez l'erreur de l'imprimante, puis réessayez.</translation>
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
    <message id="WID202">
        <source>Show:</source>
        <translation>Afficher :</translation>
    </message>
    <message id="WID203">
        <source>All Printers</source>
        <translation>Toutes les imprimantes</translation>
    </message>
    <message id="WID204">
        <source>Search Again</source>
        <translation>Rechercher à nouveau</translation>
    </message>
    <message id="WID205">
        <source>Update...</source>
        <translation>Mettre à jour...</translation>
    </message>
    <message id="WID209">
        <source>No printer was found.</source>
        <translation>Aucune imprimante n'a été trouvée.</translation>
    </message>
    <message id="WID210">
        <source>Check that the printer is on and connected to the network or by USB, then search again.</source>
        <translation>Vérifiez que l'imprimante est allumée et connectée au réseau ou en USB, puis relancez la recherche.</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Avant la mise à jour, assurez-vous que l'imprimante est allumée, n'imprime pas et ne présente aucune erreur. N'éteignez ni l'imprimante ni cet ordinateur pendant la mise à jour.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Attendez que l'imprimante soit prête avant de l'utiliser.</translation>
    </message>
    <message id="WID300">
        <source>Download the latest firmware from the web</source>
        <translation>Télécharger le dernier micrologiciel depuis le Web</translation>
    </message>
    <message id="WID301">
        <source>Use a firmware file on this computer</source>
        <translation>Utiliser un fichier de micrologiciel de cet ordinateur</translation>
    </message>
    <message id="WID302">
        <source>Downloading the firmware information...</source>
        <translation>Téléchargement des informations sur le micrologiciel...</translation>
    </message>
    <message id="WID303">
        <source>Downloading %@...</source>
        <translation>Téléchargement de %@...</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Afficher les informations de mise à jour...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Fermer</translation>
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
    <message id="WID314">
        <source>Choose...</source>
        <translation>Choisir...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>Le catalogue des micrologiciels est dans un format plus récent que celui que cette version du programme sait lire. Mettez le programme à jour.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>L'espace disque libre est insuffisant pour télécharger le micrologiciel.</translation>
    </message>
    <message id="WID318">
        <source>Choose the Firmware</source>
        <translation>Choisir le micrologiciel</translation>
    </message>
    <message id="WID319">
        <source>User name:</source>
        <translation>Nom d'utilisateur :</translation>
    </message>
    <message id="WID320">
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message id="WID321">
        <source>The server %@ asks for a user name and password.</source>
        <translation>Le serveur %@ demande un nom d'utilisateur et un mot de passe.</translation>
    </message>
    <message id="WID322">
        <source>Realm: %@</source>
        <translation>Domaine : %@</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>Le fichier de micrologiciel a déjà été téléchargé. Utiliser le fichier existant ?</translation>
    </message>
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Imprimante : %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Emplacement : %@</translation>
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
    <message id="WID421">
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message id="WID422">
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message id="WID423">
        <source>Not verified</source>
        <translation>Non confirmé</translation>
    </message>
    <message id="WID424">
        <source>Nothing to do</source>
        <translation>Rien à faire</translation>
    </message>
    <message id="WID425">
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message id="WID426">
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message id="WID427">
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message id="WIDM100M">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WIDM101M">
        <source>About %@</source>
        <translation>À propos de %@</translation>
    </message>
    <message id="WIDM103M">
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message id="WIDM104M">
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message id="WIDM105M">
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message id="WIDM106M">
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message id="WIDM107M">
        <source>Quit %@</source>
        <translation>Quitter %@</translation>
    </message>
    <message id="WIDM108M">
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message id="WIDM109M">
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message id="WIDM110M">
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message id="WIDM111M">
        <source>Search Again</source>
        <translation>Rechercher à nouveau</translation>
    </message>
    <message id="WIDM112M">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="WIDM113M">
        <source>Update Firmware...</source>
        <translation>Mettre à jour le micrologiciel...</translation>
    </message>
    <message id="WIDM114M">
        <source>Update Information...</source>
        <translation>Informations de mise à jour...</translation>
    </message>
</context>
</TS>
