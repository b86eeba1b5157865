<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Searching for printers.</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>No further action is needed.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID147">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="WID155">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="WID156">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>The update has finished.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Check the printer before you use it.</translation>
    </message>
    <message id="WID186">
        <source>The firmware update is complete.</source>
        <translation>The firmware update is complete.</translation>
    </message>
    <message id="WID188">
        <source>The printer restarts with the new firmware.</source>
        <translation>The printer restarts with the new firmware.</translation>
    </message>
    <message id="WID190">
        <source>The firmware update failed.</source>
        <translation>The firmware update failed.</translation>
    </message>
    <message id="WID191">
        <source>Check the printer and its connection, then try again.</source>
        <translation>Check the printer and its connection, then try again.</translation>
    </message>
    <message id="WID192">
        <source>Printer in use</source>
        <translation>Printer in use</translation>
    </message>
    <message id="WID193">
        <source>The printer is in use. Try again later.</source>
        <translation>The printer is in use. Try again later.</translation>
    </message>
    <message id="WID194">
        <source>The printer is offline.</source>
        <translation>The printer is offline.</translation>
    </message>
    <message id="WID195">
        <source>Turn the printer on and connect it, then try again.</source>
        <translation>Turn the printer on and connect it, then try again.</translation>
    </message>
    <message id="WID196">
        <source>Cannot communicate with the printer.</source>
        <translation>Cannot communicate with the printer.</translation>
    </message>
    <message id="WID197">
        <source>Check that the printer is on and connected, and that the firmware file is available.</source>
        <translation>Check that the printer is on and connected, and that the firmware file is available.</translation>
    </message>
    <message id="WID200">
        <source>Update the printer's firmware?</source>
        <translation>Update the printer's firmware?</translation>
    </message>
    <message id="WID201">
        <source>Do not turn the printer off and do not disconnect it while the firmware is being sent.</source>
        <translation>Do not turn the printer off and do not disconnect it while the firmware is being sent.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Wait until the printer is ready before you use it.</translation>
    </message>
    <message id="WID304">
        <source>the firmware data</source>
        <translation>the firmware data</translation>
    </message>
    <message id="WID305">
        <source>Could not download %@.</source>
        <translation>Could not download %@.</translation>
    </message>
    <message id="WID306">
        <source>Update Information</source>
        <translation>Update Information</translation>
    </message>
    <message id="WID307">
        <source>New Version</source>
        <translation>New Version</translation>
    </message>
    <message id="WID308">
        <source>Do you want to update the firmware now?</source>
        <translation>Do you want to update the firmware now?</translation>
    </message>
    <message id="WID311">
        <source>This can take a minute.</source>
        <translation>This can take a minute.</translation>
    </message>
    <message id="WID312">
        <source>The selected firmware file cannot be used.</source>
        <translation>The selected firmware file cannot be used.</translation>
    </message>
    <message id="WID313">
        <source>Cancelling the search...</source>
        <translation>Cancelling the search...</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>There is not enough free disk space to download the firmware.</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>The firmware file has already been downloaded. Use the existing file?</translation>
    </message>
    <message id="WID410">
        <source>Checking the firmware version...</source>
        <translation>Checking the firmware version...</translation>
    </message>
    <message id="WID411">
        <source>The printer now runs firmware %@.</source>
        <translation>The printer now runs firmware %@.</translation>
    </message>
    <message id="WID412">
        <source>The printer still reports firmware %@.</source>
        <translation>The printer still reports firmware %@.</translation>
    </message>
    <message id="WID413">
        <source>The printer did not come back within %@ seconds.</source>
        <translation>The printer did not come back within %@ seconds.</translation>
    </message>
    <message id="WID414">
        <source>The firmware was sent, but the printer does not run it.</source>
        <translation>The firmware was sent, but the printer does not run it.</translation>
    </message>
    <message id="WID415">
        <source>The check of the firmware version was stopped.</source>
        <translation>The check of the firmware version was stopped.</translation>
    </message>
    <message id="WID416">
        <source>Update the firmware of these %@ printers?</source>
        <translation>Update the firmware of these %@ printers?</translation>
    </message>
    <message id="WID417">
        <source>%1 of %2 printers</source>
        <translation>%1 of %2 printers</translation>
    </message>
    <message id="WID418">
        <source>Update report</source>
        <translation>Update report</translation>
    </message>
    <message id="WID419">
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message id="WID420">
        <source>Verified</source>
        <translation>Verified</translation>
    </message>
    <message id="quenta.flow.alreadyRunning">
        <source>an update is already running</source>
        <translation>an update is already running</translation>
    </message>
    <message id="quenta.flow.cannotLock">
        <source>the update of %1 cannot be locked: %2</source>
        <translation>the update of %1 cannot be locked: %2</translation>
    </message>
    <message id="quenta.flow.catalogNewer">
        <source>catalog format version newer than 1.0</source>
        <translation>catalog format version newer than 1.0</translation>
    </message>
    <message id="quenta.flow.catalogUnreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>the firmware catalog or its release notes cannot be read (error %1)</translation>
    </message>
    <message id="quenta.flow.downloadFailed">
        <source>the download of %1 failed</source>
        <translation>the download of %1 failed</translation>
    </message>
    <message id="quenta.flow.freeSpaceUnknown">
        <source>the free disk space of the home folder cannot be read</source>
        <translation>the free disk space of the home folder cannot be read</translation>
    </message>
    <message id="quenta.flow.httpStatus">
        <source>HTTP status %1: %2</source>
        <translation>HTTP status %1: %2</translation>
    </message>
    <message id="quenta.flow.lockedElsewhere">
        <source>another update of %1 is running</source>
        <translation>another update of %1 is running</translation>
    </message>
    <message id="quenta.flow.noAddress">
        <source>no download address is known</source>
        <translation>no download address is known</translation>
    </message>
    <message id="quenta.flow.noCredentials">
        <source>the server at %1 asked for credentials and none were given</source>
        <translation>the server at %1 asked for credentials and none were given</translation>
    </message>
    <message id="quenta.flow.noDownloadAddress">
        <source>the catalog gives no usable download address or file name for the model %1</source>
        <translation>the catalog gives no usable download address or file name for the model %1</translation>
    </message>
    <message id="quenta.flow.noFileName">
        <source>no file name in the download folder can be made for %1</source>
        <translation>no file name in the download folder can be made for %1</translation>
    </message>
    <message id="quenta.flow.notEnoughSpace">
        <source>not enough free disk space in the home folder: %1 bytes free, %2 bytes needed</source>
        <translation>not enough free disk space in the home folder: %1 bytes free, %2 bytes needed</translation>
    </message>
    <message id="quenta.flow.wrongDownload">
        <source>the downloaded firmware file is not the file the catalog names for the model %1 (other model or other size); it was deleted</source>
        <translation>the downloaded firmware file is not the file the catalog names for the model %1 (other model or other size); it was deleted</translation>
    </message>
</context>
</TS>
