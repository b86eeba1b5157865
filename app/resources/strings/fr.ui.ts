<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Recherche d'imprimantes</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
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
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Voulez-vous quitter QuentaTool ?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Les imprimantes qui ne sont pas encore à jour pourront être mises à jour la prochaine fois.</translation>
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
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Avant la mise à jour, assurez-vous que l'imprimante est allumée, n'imprime pas et ne présente aucune erreur. N'éteignez ni l'imprimante ni cet ordinateur pendant la mise à jour.</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Afficher les informations de mise à jour...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="WID314">
        <source>Choose...</source>
        <translation>Choisir...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Suivant</translation>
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
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Imprimante : %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Emplacement : %@</translation>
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
