<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="quenta.analyze.badDeviceName">
        <source>its device name is empty, too long or runs to the end of the file</source>
        <translation>son nom d'appareil est vide, trop long ou va jusqu'à la fin du fichier</translation>
    </message>
    <message id="quenta.analyze.badVersion">
        <source>the firmware version in "%1" is not of the form VV.RR</source>
        <translation>la version du micrologiciel dans « %1 » n'est pas de la forme VV.RR</translation>
    </message>
    <message id="quenta.analyze.cannotRead">
        <source>the file cannot be read: %1</source>
        <translation>le fichier ne peut pas être lu : %1</translation>
    </message>
    <message id="quenta.analyze.noDevice">
        <source>its header names no device (unknown packet command or a header cut short)</source>
        <translation>son en-tête ne nomme aucun appareil (commande de paquet inconnue ou en-tête tronqué)</translation>
    </message>
    <message id="quenta.analyze.noFile">
        <source>no file exists at this path</source>
        <translation>aucun fichier n'existe à cet emplacement</translation>
    </message>
    <message id="quenta.analyze.noModel">
        <source>its device name "%1" names no model or is not valid UTF-8</source>
        <translation>son nom d'appareil « %1 » ne nomme aucun modèle ou n'est pas de l'UTF-8 valide</translation>
    </message>
    <message id="quenta.analyze.noVersion">
        <source>its device name "%1" carries no firmware version</source>
        <translation>son nom d'appareil « %1 » ne porte aucune version de micrologiciel</translation>
    </message>
    <message id="quenta.analyze.notFirmware">
        <source>it is not a firmware file (it does not begin with the firmware packet header)</source>
        <translation>ce n'est pas un fichier de micrologiciel (il ne commence pas par l'en-tête de paquet du micrologiciel)</translation>
    </message>
    <message id="quenta.analyze.notRegular">
        <source>this is not a regular file</source>
        <translation>ce n'est pas un fichier ordinaire</translation>
    </message>
    <message id="quenta.analyze.notUsable">
        <source>%1: not usable: %2</source>
        <translation>%1 : inutilisable : %2</translation>
    </message>
    <message id="quenta.analyze.tooLarge">
        <source>it is far larger than any firmware file (%1 bytes; at most %2 bytes, 4 GiB, are taken)</source>
        <translation>il est bien plus grand que tout fichier de micrologiciel (%1 octets ; au plus %2 octets, 4 Gio, sont acceptés)</translation>
    </message>
    <message id="quenta.analyze.unsupportedVersion">
        <source>the firmware version %1 in "%2" is outside the supported ranges (0-9, 20-29, 80-99)</source>
        <translation>la version du micrologiciel %1 dans « %2 » est hors des plages prises en charge (0-9, 20-29, 80-99)</translation>
    </message>
    <message id="quenta.analyze.usable">
        <source>%1: firmware "%2" version %3, %4 bytes, for %5</source>
        <translation>%1 : micrologiciel « %2 » version %3, %4 octets, pour %5</translation>
    </message>
    <message id="quenta.candidates.line">
        <source>%1  %2 : ver %3.%4  %5</source>
        <translation>%1  %2 : ver %3.%4  %5</translation>
    </message>
    <message id="quenta.candidates.none">
        <source>no usable firmware file in the downgrade folder %1</source>
        <translation>aucun fichier de micrologiciel utilisable dans le dossier de rétrogradation %1</translation>
    </message>
    <message id="quenta.catalog.badBase">
        <source>the catalog base "%1" is not an http or https address with a host</source>
        <translation>la base du catalogue « %1 » n'est pas une adresse http ou https avec un hôte</translation>
    </message>
    <message id="quenta.catalog.downloadCancelled">
        <source>the download of the firmware catalog was cancelled</source>
        <translation>le téléchargement du catalogue des micrologiciels a été annulé</translation>
    </message>
    <message id="quenta.catalog.downloadFailed">
        <source>the firmware catalog or its release notes could not be downloaded: %1</source>
        <translation>le catalogue des micrologiciels ou ses notes de version n'ont pas pu être téléchargés : %1</translation>
    </message>
    <message id="quenta.catalog.newerFormat">
        <source>the firmware catalog is of a newer format than this program reads (error 2)</source>
        <translation>le catalogue des micrologiciels est dans un format plus récent que celui que ce programme lit (erreur 2)</translation>
    </message>
    <message id="quenta.catalog.noAddress">
        <source>no usable catalog address: the catalog base is not an http or https address (see --catalog-base and QUENTA_CATALOG_BASE)</source>
        <translation>aucune adresse de catalogue utilisable : la base du catalogue n'est pas une adresse http ou https (voir --catalog-base et QUENTA_CATALOG_BASE)</translation>
    </message>
    <message id="quenta.catalog.unreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>le catalogue des micrologiciels ou ses notes de version ne peuvent pas être lus (erreur %1)</translation>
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
        <translation>Le serveur %1 (%2) demande des identifiants.</translation>
    </message>
    <message id="quenta.credentials.cannotAsk">
        <source>The server %1 asks for a user name and password; none can be asked for here.</source>
        <translation>Le serveur %1 demande un nom d'utilisateur et un mot de passe ; ils ne peuvent pas être demandés ici.</translation>
    </message>
    <message id="quenta.credentials.password">
        <source>Password: </source>
        <translation>Mot de passe : </translation>
    </message>
    <message id="quenta.credentials.user">
        <source>User name: </source>
        <translation>Nom d'utilisateur : </translation>
    </message>
    <message id="quenta.downgrade.chooseCandidate">
        <source>the downgrade folder holds %1 firmware files; choose one with --candidate N (see `quenta candidates`)</source>
        <translation>le dossier de rétrogradation contient %1 fichiers de micrologiciel ; choisissez-en un avec --candidate N (voir `quenta candidates`)</translation>
    </message>
    <message id="quenta.downgrade.chosen">
        <source>Downgrade firmware: %1 : ver %2.%3 (%4)</source>
        <translation>Micrologiciel de rétrogradation : %1 : ver %2.%3 (%4)</translation>
    </message>
    <message id="quenta.downgrade.noSuchCandidate">
        <source>there is no candidate %1; `quenta candidates` lists %2</source>
        <translation>il n'y a pas de candidat %1 ; `quenta candidates` en liste %2</translation>
    </message>
    <message id="quenta.downgrade.none">
        <source>no usable firmware file in the downgrade folder %1; copy the firmware file there first</source>
        <translation>aucun fichier de micrologiciel utilisable dans le dossier de rétrogradation %1 ; copiez-y d'abord le fichier de micrologiciel</translation>
    </message>
    <message id="quenta.download.catalog">
        <source>Downloading the catalog from %1</source>
        <translation>Téléchargement du catalogue depuis %1</translation>
    </message>
    <message id="quenta.download.catalogCancelled">
        <source>The catalog download was cancelled.</source>
        <translation>Le téléchargement du catalogue a été annulé.</translation>
    </message>
    <message id="quenta.download.firmware">
        <source>Downloading the firmware from %1</source>
        <translation>Téléchargement du micrologiciel depuis %1</translation>
    </message>
    <message id="quenta.download.firmwareCancelled">
        <source>The firmware download was cancelled.</source>
        <translation>Le téléchargement du micrologiciel a été annulé.</translation>
    </message>
    <message id="quenta.download.releaseNotes">
        <source>Downloading the release notes from %1</source>
        <translation>Téléchargement des notes de version depuis %1</translation>
    </message>
    <message id="quenta.download.releaseNotesCancelled">
        <source>The release notes download was cancelled.</source>
        <translation>Le téléchargement des notes de version a été annulé.</translation>
    </message>
    <message id="quenta.firmware.unusable">
        <source>the firmware file %1 cannot be used: %2</source>
        <translation>le fichier de micrologiciel %1 ne peut pas être utilisé : %2</translation>
    </message>
    <message id="quenta.fleet.cancelled">
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message id="quenta.fleet.column.from">
        <source>FROM</source>
        <translation>DE</translation>
    </message>
    <message id="quenta.fleet.column.printer">
        <source>PRINTER</source>
        <translation>IMPRIMANTE</translation>
    </message>
    <message id="quenta.fleet.column.result">
        <source>RESULT</source>
        <translation>RÉSULTAT</translation>
    </message>
    <message id="quenta.fleet.column.to">
        <source>TO</source>
        <translation>VERS</translation>
    </message>
    <message id="quenta.fleet.column.verified">
        <source>VERIFIED</source>
        <translation>VÉRIFIÉ</translation>
    </message>
    <message id="quenta.fleet.done">
        <source>done</source>
        <translation>terminé</translation>
    </message>
    <message id="quenta.fleet.failed">
        <source>failed</source>
        <translation>échec</translation>
    </message>
    <message id="quenta.fleet.no">
        <source>no</source>
        <translation>non</translation>
    </message>
    <message id="quenta.fleet.noneUpdatable">
        <source>no printer found can take an update (see `quenta search`)</source>
        <translation>aucune imprimante trouvée ne peut recevoir de mise à jour (voir `quenta search`)</translation>
    </message>
    <message id="quenta.fleet.notChecked">
        <source>not checked</source>
        <translation>non vérifié</translation>
    </message>
    <message id="quenta.fleet.notVerified">
        <source>not verified</source>
        <translation>non confirmé</translation>
    </message>
    <message id="quenta.fleet.nothingToDo">
        <source>nothing to do</source>
        <translation>rien à faire</translation>
    </message>
    <message id="quenta.fleet.waiting">
        <source>waiting</source>
        <translation>en attente</translation>
    </message>
    <message id="quenta.fleet.yes">
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message id="quenta.history.noReleaseNotes">
        <source>the catalog has no release notes for %1</source>
        <translation>le catalogue n'a pas de notes de version pour %1</translation>
    </message>
    <message id="quenta.history.none">
        <source>(none)</source>
        <translation>(aucune)</translation>
    </message>
    <message id="quenta.interrupt.duringFleetTransfer">
        <source>Firmware is being sent; stopping now could leave a printer unusable, so the transfers under way go on. No further printer starts.</source>
        <translation>Le micrologiciel est en cours d'envoi ; arrêter maintenant pourrait rendre une imprimante inutilisable, donc les transferts en cours continuent. Aucune autre imprimante ne commence.</translation>
    </message>
    <message id="quenta.interrupt.duringTransfer">
        <source>The firmware is being sent; stopping now could leave the printer unusable, so the transfer goes on.</source>
        <translation>Le micrologiciel est en cours d'envoi ; arrêter maintenant pourrait rendre l'imprimante inutilisable, donc le transfert continue.</translation>
    </message>
    <message id="quenta.library.cannotLoad">
        <source>the printer I/O library %1 cannot be loaded (set QUENTA_COMMONLIB_PATH to the path of libBrivoCommonLib64.so)</source>
        <translation>la bibliothèque d'E/S des imprimantes %1 ne peut pas être chargée (indiquez dans QUENTA_COMMONLIB_PATH le chemin de libBrivoCommonLib64.so)</translation>
    </message>
    <message id="quenta.library.missingFunction">
        <source>the printer I/O library %1 lacks one of the I/O service functions</source>
        <translation>il manque à la bibliothèque d'E/S des imprimantes %1 une des fonctions du service d'E/S</translation>
    </message>
    <message id="quenta.library.notStarted">
        <source>the I/O service of the library %1 did not start (result %2)</source>
        <translation>le service d'E/S de la bibliothèque %1 n'a pas démarré (résultat %2)</translation>
    </message>
    <message id="quenta.option.allAndPrinter">
        <source>--all and a PRINTER cannot be used together</source>
        <translation>--all et une IMPRIMANTE ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message id="quenta.option.candidateNumber">
        <source>the option --candidate needs a number 0 or above, not "%1"</source>
        <translation>l'option --candidate demande un nombre supérieur ou égal à 0, pas « %1 »</translation>
    </message>
    <message id="quenta.option.jobsNumber">
        <source>the option --jobs needs a number from 1 to 64, not "%1"</source>
        <translation>l'option --jobs demande un nombre de 1 à 64, pas « %1 »</translation>
    </message>
    <message id="quenta.option.needsFile">
        <source>the command %1 needs at least one file</source>
        <translation>la commande %1 demande au moins un fichier</translation>
    </message>
    <message id="quenta.option.needsNonEmptyValue">
        <source>the option %1 needs a non-empty value</source>
        <translation>l'option %1 demande une valeur non vide</translation>
    </message>
    <message id="quenta.option.needsPrinter">
        <source>the command %1 needs a printer (its index, address, machine name or unique id)</source>
        <translation>la commande %1 demande une imprimante (son index, son adresse, son nom de machine ou son identifiant unique)</translation>
    </message>
    <message id="quenta.option.needsValue">
        <source>the option %1 needs a value</source>
        <translation>l'option %1 demande une valeur</translation>
    </message>
    <message id="quenta.option.noCandidate">
        <source>the command %1 takes no --candidate</source>
        <translation>la commande %1 n'accepte pas --candidate</translation>
    </message>
    <message id="quenta.option.noCommand">
        <source>no command given</source>
        <translation>aucune commande donnée</translation>
    </message>
    <message id="quenta.option.noNoVerify">
        <source>the command %1 takes no --no-verify</source>
        <translation>la commande %1 n'accepte pas --no-verify</translation>
    </message>
    <message id="quenta.option.noOption">
        <source>the command %1 takes no %2</source>
        <translation>la commande %1 n'accepte pas %2</translation>
    </message>
    <message id="quenta.option.noSource">
        <source>the command %1 takes no --web or --file</source>
        <translation>la commande %1 n'accepte ni --web ni --file</translation>
    </message>
    <message id="quenta.option.noYes">
        <source>the command %1 takes no --yes</source>
        <translation>la commande %1 n'accepte pas --yes</translation>
    </message>
    <message id="quenta.option.seeHelp">
        <source>Run quenta --help for the commands and options.</source>
        <translation>Lancez quenta --help pour les commandes et les options.</translation>
    </message>
    <message id="quenta.option.unexpectedArgument">
        <source>the command %1 got an unexpected argument "%2"</source>
        <translation>la commande %1 a reçu un argument inattendu « %2 »</translation>
    </message>
    <message id="quenta.option.unknownCommand">
        <source>unknown command "%1"</source>
        <translation>commande inconnue « %1 »</translation>
    </message>
    <message id="quenta.option.unknownOption">
        <source>unknown option "%1"</source>
        <translation>option inconnue « %1 »</translation>
    </message>
    <message id="quenta.option.webAndFile">
        <source>--web and --file cannot be used together</source>
        <translation>--web et --file ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message id="quenta.printer.ambiguous">
        <source>"%1" names %2 printers; nothing was sent. Give the index or the address of one:</source>
        <translation>« %1 » désigne %2 imprimantes ; rien n'a été envoyé. Donnez l'index ou l'adresse de l'une d'elles :</translation>
    </message>
    <message id="quenta.printer.notFound">
        <source>no printer "%1" among the %2 printers found (give an index, a machine name, a unique id or an address from `quenta search`)</source>
        <translation>aucune imprimante « %1 » parmi les %2 imprimantes trouvées (donnez un index, un nom de machine, un identifiant unique ou une adresse de `quenta search`)</translation>
    </message>
    <message id="quenta.progress.percent">
        <source>%1: %2%</source>
        <translation>%1 : %2 %</translation>
    </message>
    <message id="quenta.progress.working">
        <source>%1: working</source>
        <translation>%1 : en cours</translation>
    </message>
    <message id="quenta.question.answeredByInterrupt">
        <source>-&gt; %1 (interrupt)</source>
        <translation>-&gt; %1 (interruption)</translation>
    </message>
    <message id="quenta.question.answeredByNoInput">
        <source>-&gt; %1 (no input)</source>
        <translation>-&gt; %1 (pas de saisie)</translation>
    </message>
    <message id="quenta.question.answeredYes">
        <source>-&gt; %1 (--yes)</source>
        <translation>-&gt; %1 (--yes)</translation>
    </message>
    <message id="quenta.question.prompt">
        <source>[%1 (default) / %2]? </source>
        <translation>[%1 (par défaut) / %2] ? </translation>
    </message>
    <message id="quenta.question.unclear">
        <source>Please answer with "%1" or "%2".</source>
        <translation>Répondez par « %1 » ou « %2 ».</translation>
    </message>
    <message id="quenta.report.allAnswered">
        <source>Every configured printer address answered.</source>
        <translation>Toutes les adresses d'imprimantes configurées ont répondu.</translation>
    </message>
    <message id="quenta.report.answered">
        <source>These printers answered, but none is of the firmware's models or has a firmware version this program updates:</source>
        <translation>Ces imprimantes ont répondu, mais aucune n'est d'un des modèles du micrologiciel ni n'a une version de micrologiciel que ce programme met à jour :</translation>
    </message>
    <message id="quenta.report.answeredPrinter">
        <source>  %1 (%2, firmware %3) at %4</source>
        <translation>  %1 (%2, micrologiciel %3) à %4</translation>
    </message>
    <message id="quenta.report.browsingOff">
        <source>DNS-SD browsing was off (BRIVO_BROWSE_SECONDS is 0).</source>
        <translation>La recherche DNS-SD était désactivée (BRIVO_BROWSE_SECONDS vaut 0).</translation>
    </message>
    <message id="quenta.report.browsingOn">
        <source>DNS-SD browsing was on (%1 seconds).</source>
        <translation>La recherche DNS-SD était activée (%1 secondes).</translation>
    </message>
    <message id="quenta.report.noAddresses">
        <source>No printer addresses are configured (BRIVO_PRINTER_URIS, %1).</source>
        <translation>Aucune adresse d'imprimante n'est configurée (BRIVO_PRINTER_URIS, %1).</translation>
    </message>
    <message id="quenta.report.noModels">
        <source>no printer was found: the firmware names no model</source>
        <translation>aucune imprimante n'a été trouvée : le micrologiciel ne nomme aucun modèle</translation>
    </message>
    <message id="quenta.report.noPrinter">
        <source>no printer of the firmware's models (%1) was found.</source>
        <translation>aucune imprimante des modèles du micrologiciel (%1) n'a été trouvée.</translation>
    </message>
    <message id="quenta.report.noneAnswered">
        <source>No printer answered.</source>
        <translation>Aucune imprimante n'a répondu.</translation>
    </message>
    <message id="quenta.report.unanswered">
        <source>These configured printer addresses did not answer:</source>
        <translation>Ces adresses d'imprimantes configurées n'ont pas répondu :</translation>
    </message>
    <message id="quenta.search.alreadyRunning">
        <source>a search is already running</source>
        <translation>une recherche est déjà en cours</translation>
    </message>
    <message id="quenta.search.cancelled">
        <source>the search was cancelled</source>
        <translation>la recherche a été annulée</translation>
    </message>
    <message id="quenta.task.download">
        <source>download</source>
        <translation>téléchargement</translation>
    </message>
    <message id="quenta.task.search">
        <source>search</source>
        <translation>recherche</translation>
    </message>
    <message id="quenta.task.transfer">
        <source>transfer</source>
        <translation>transfert</translation>
    </message>
    <message id="quenta.transfer.started">
        <source>Sending the firmware to the printer. Do not turn the printer off.</source>
        <translation>Envoi du micrologiciel à l'imprimante. N'éteignez pas l'imprimante.</translation>
    </message>
    <message id="quenta.trust.alreadyTrusted">
        <source>the certificate of the printer %1 is already trusted</source>
        <translation>le certificat de l'imprimante %1 est déjà approuvé</translation>
    </message>
    <message id="quenta.trust.button">
        <source>Trust</source>
        <translation>Approuver</translation>
    </message>
    <message id="quenta.trust.cannotRead">
        <source>cannot read the TLS certificate of the printer %1 (result %2)</source>
        <translation>impossible de lire le certificat TLS de l'imprimante %1 (résultat %2)</translation>
    </message>
    <message id="quenta.trust.changed">
        <source>It is not the certificate trusted before. Only trust it if the printer's certificate was renewed on purpose.</source>
        <translation>Ce n'est pas le certificat approuvé auparavant. Ne l'approuvez que si le certificat de l'imprimante a été renouvelé volontairement.</translation>
    </message>
    <message id="quenta.trust.declined">
        <source>the certificate of the printer %1 was not trusted</source>
        <translation>le certificat de l'imprimante %1 n'a pas été approuvé</translation>
    </message>
    <message id="quenta.trust.expired">
        <source>the certificate of the printer %1 has expired and cannot be trusted; renew the printer's certificate</source>
        <translation>le certificat de l'imprimante %1 a expiré et ne peut pas être approuvé ; renouvelez le certificat de l'imprimante</translation>
    </message>
    <message id="quenta.trust.firstTime">
        <source>Only trust it if it is the certificate the printer shows itself.</source>
        <translation>Ne l'approuvez que s'il s'agit du certificat que l'imprimante affiche elle-même.</translation>
    </message>
    <message id="quenta.trust.needsIpps">
        <source>the command trust needs the printer's ipps:// address (as the refusal of its certificate names it), not "%1"</source>
        <translation>la commande trust demande l'adresse ipps:// de l'imprimante (telle que le refus de son certificat la nomme), pas « %1 »</translation>
    </message>
    <message id="quenta.trust.noLongerTrusted">
        <source>the certificate of the printer %1 can no longer be trusted (result %2)</source>
        <translation>le certificat de l'imprimante %1 ne peut plus être approuvé (résultat %2)</translation>
    </message>
    <message id="quenta.trust.none">
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message id="quenta.trust.notStored">
        <source>the certificate of the printer %1 was not trusted: it is no longer the one shown, or it cannot be stored (result %2)</source>
        <translation>le certificat de l'imprimante %1 n'a pas été approuvé : ce n'est plus celui présenté, ou il ne peut pas être enregistré (résultat %2)</translation>
    </message>
    <message id="quenta.trust.presents">
        <source>The printer %1 presents the TLS certificate
  SHA-256 %2
  valid until %3
Trusted before: %4</source>
        <translation>L'imprimante %1 présente le certificat TLS
  SHA-256 %2
  valable jusqu'au %3
Approuvé auparavant : %4</translation>
    </message>
    <message id="quenta.trust.question">
        <source>Trust this certificate for the printer %1?</source>
        <translation>Approuver ce certificat pour l'imprimante %1 ?</translation>
    </message>
    <message id="quenta.trust.trusted">
        <source>the certificate SHA-256 %1 of the printer %2 is trusted now</source>
        <translation>le certificat SHA-256 %1 de l'imprimante %2 est maintenant approuvé</translation>
    </message>
    <message id="quenta.update.cancelled">
        <source>the update was cancelled</source>
        <translation>la mise à jour a été annulée</translation>
    </message>
    <message id="quenta.update.downloadCancelled">
        <source>the firmware download was cancelled</source>
        <translation>le téléchargement du micrologiciel a été annulé</translation>
    </message>
    <message id="quenta.update.endedWithStatus">
        <source>the update ended with status 0x%1</source>
        <translation>la mise à jour s'est terminée avec l'état 0x%1</translation>
    </message>
    <message id="quenta.update.notNeeded">
        <source>the printer %1 needs no update (%2)</source>
        <translation>l'imprimante %1 n'a pas besoin de mise à jour (%2)</translation>
    </message>
    <message id="quenta.update.notStarted">
        <source>the update did not start</source>
        <translation>la mise à jour n'a pas démarré</translation>
    </message>
    <message id="quenta.update.notStartedBecause">
        <source>the update did not start: %1</source>
        <translation>la mise à jour n'a pas démarré : %1</translation>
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
        <translation>Utilisation : quenta [--catalog-base URL] COMMANDE [OPTIONS]

Trouve les imprimantes grand format Velmora et met à jour leur micrologiciel.

Commandes :
  search [--web | --file FIRMWARE] [--json]
      Rechercher les imprimantes et les lister avec le micrologiciel qu'elles peuvent recevoir.
  update PRINTER... [--web | --file FIRMWARE] [--yes] [--no-verify] [--json]
      Rechercher, puis mettre à jour PRINTER (son index, son adresse, son nom de machine ou
      son identifiant unique) et vérifier qu'elle revient avec le nouveau micrologiciel.
      Plusieurs imprimantes sont mises à jour ensemble, jusqu'à --jobs à la fois, après une
      seule confirmation.
  update --all [--web | --file FIRMWARE] [--jobs N] [--yes] [--no-verify] [--json]
      Mettre à jour toutes les imprimantes qui peuvent recevoir le micrologiciel.
  downgrade PRINTER [--candidate N] [--yes] [--no-verify] [--json]
      Installer sur PRINTER un fichier de micrologiciel du dossier de rétrogradation.
  candidates [--json]
      Lister les fichiers de micrologiciel du dossier de rétrogradation.
  history PRINTER [--json]
      Afficher les notes de version du micrologiciel que PRINTER peut recevoir du Web.
  analyze FILE... [--json]
      Indiquer les modèles, le nom, la version et la taille de fichiers de micrologiciel.
  trust PRINTER [--yes] [--json]
      Afficher le certificat TLS que présente l'imprimante à l'adresse ipps:// PRINTER
      et, après confirmation, l'approuver à la place de celui approuvé auparavant.

Options :
  --web                 micrologiciel du catalogue Web (par défaut)
  --file FIRMWARE       micrologiciel d'un fichier de cet ordinateur
  --candidate N         le candidat de rétrogradation N de `quenta candidates`
  --yes, -y             répondre à chaque question par son bouton par défaut
  --all                 toutes les imprimantes qui peuvent être mises à jour (update)
  --jobs N              mettre à jour jusqu'à N imprimantes à la fois (1 à 64, 4 par défaut)
  --no-verify           terminer après le transfert, sans vérifier la version que
                        l'imprimante indique à son retour
  --json                sortie lisible par une machine (JSON) sur la sortie standard
  --catalog-base URL    adresse http ou https du serveur du catalogue
  --help, -h            ce texte
  --version             la version du programme

Codes de sortie :
  0   terminé
  1   échec
  2   rien à faire (à jour, ou aucune mise à jour possible)
  3   annulé
  4   aucune imprimante de ce nom, ou aucune trouvée
  5   micrologiciel envoyé, mais l'imprimante n'est pas revenue à temps pour le montrer
  64  mauvaise utilisation

Environnement :
  QUENTA_CATALOG_BASE    adresse du serveur du catalogue quand --catalog-base n'est pas donné
  QUENTA_COMMONLIB_PATH  chemin de libBrivoCommonLib64.so à charger
  QUENTA_VERIFY_TIMEOUT_SECONDS  combien de temps attendre le retour d'une imprimante
                         mise à jour (600 par défaut)
</translation>
    </message>
    <message id="quenta.verify.notChecked">
        <source>not checked (--no-verify)</source>
        <translation>non vérifié (--no-verify)</translation>
    </message>
    <message id="quenta.verify.notInstalled">
        <source>no firmware was installed</source>
        <translation>aucun micrologiciel n'a été installé</translation>
    </message>
    <message id="quenta.verify.waiting">
        <source>%1 (waiting for the printer to report %2)</source>
        <translation>%1 (en attente que l'imprimante indique %2)</translation>
    </message>
    <message id="quenta.version">
        <source>quenta %1 (build %2)</source>
        <translation>quenta %1 (build %2)</translation>
    </message>
</context>
</TS>
