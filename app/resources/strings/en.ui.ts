<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Searching for Printers</translation>
    </message>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>Searching for printers.</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>No further action is needed.</translation>
    </message>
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
    <message id="WID139">
        <source>Downgrade Firmware</source>
        <translation>Downgrade Firmware</translation>
    </message>
    <message id="WID140">
        <source>Select the firmware to install:</source>
        <translation>Select the firmware to install:</translation>
    </message>
    <message id="WID141">
        <source>The printers of the model this firmware is for are searched again, and the selected firmware is offered for them.</source>
        <translation>The printers of the model this firmware is for are searched again, and the selected firmware is offered for them.</translation>
    </message>
    <message id="WID142">
        <source>Install older firmware only when you have been asked to. Do not turn the printer off while the firmware is being sent.</source>
        <translation>Install older firmware only when you have been asked to. Do not turn the printer off while the firmware is being sent.</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID144">
        <source>Updating Firmware</source>
        <translation>Updating Firmware</translation>
    </message>
    <message id="WID145">
        <source>Sending the firmware to the printer...</source>
        <translation>Sending the firmware to the printer...</translation>
    </message>
    <message id="WID146">
        <source>Do not turn the printer off or disconnect it until the update is complete.</source>
        <translation>Do not turn the printer off or disconnect it until the update is complete.</translation>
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
    <message id="WID158">
        <source>No firmware for a downgrade was found.</source>
        <translation>No firmware for a downgrade was found.</translation>
    </message>
    <message id="WID159">
        <source>Copy the firmware files you want to install into this folder, then try again:</source>
        <translation>Copy the firmware files you want to install into this folder, then try again:</translation>
    </message>
    <message id="WID171">
        <source>The printer communication library could not be started.</source>
        <translation>The printer communication library could not be started.</translation>
    </message>
    <message id="WID172">
        <source>Reinstall QuentaTool, then start it again.</source>
        <translation>Reinstall QuentaTool, then start it again.</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>The update has finished.</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>Check the printer before you use it.</translation>
    </message>
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Do you want to quit QuentaTool?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Printers that are not updated yet can be updated the next time.</translation>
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
        <source>The printer is stopped.</source>
        <translation>The printer is stopped.</translation>
    </message>
    <message id="WID193">
        <source>Resolve the printer's error, then try again.</source>
        <translation>Resolve the printer's error, then try again.</translation>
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
    <message id="WID202">
        <source>Show:</source>
        <translation>Show:</translation>
    </message>
    <message id="WID203">
        <source>All Printers</source>
        <translation>All Printers</translation>
    </message>
    <message id="WID204">
        <source>Search Again</source>
        <translation>Search Again</translation>
    </message>
    <message id="WID205">
        <source>Update...</source>
        <translation>Update...</translation>
    </message>
    <message id="WID209">
        <source>No printer was found.</source>
        <translation>No printer was found.</translation>
    </message>
    <message id="WID210">
        <source>Check that the printer is on and connected to the network or by USB, then search again.</source>
        <translation>Check that the printer is on and connected to the network or by USB, then search again.</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>Wait until the printer is ready before you use it.</translation>
    </message>
    <message id="WID300">
        <source>Download the latest firmware from the web</source>
        <translation>Download the latest firmware from the web</translation>
    </message>
    <message id="WID301">
        <source>Use a firmware file on this computer</source>
        <translation>Use a firmware file on this computer</translation>
    </message>
    <message id="WID302">
        <source>Downloading the firmware information...</source>
        <translation>Downloading the firmware information...</translation>
    </message>
    <message id="WID303">
        <source>Downloading %@...</source>
        <translation>Downloading %@...</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Show Update Information...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Close</translation>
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
    <message id="WID314">
        <source>Choose...</source>
        <translation>Choose...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>There is not enough free disk space to download the firmware.</translation>
    </message>
    <message id="WID318">
        <source>Choose the Firmware</source>
        <translation>Choose the Firmware</translation>
    </message>
    <message id="WID319">
        <source>User name:</source>
        <translation>User name:</translation>
    </message>
    <message id="WID320">
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message id="WID321">
        <source>The server %@ asks for a user name and password.</source>
        <translation>The server %@ asks for a user name and password.</translation>
    </message>
    <message id="WID322">
        <source>Realm: %@</source>
        <translation>Realm: %@</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>The firmware file has already been downloaded. Use the existing file?</translation>
    </message>
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Printer: %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Location: %@</translation>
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
    <message id="WID421">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="WID422">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="WID423">
        <source>Not verified</source>
        <translation>Not verified</translation>
    </message>
    <message id="WID424">
        <source>Nothing to do</source>
        <translation>Nothing to do</translation>
    </message>
    <message id="WID425">
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message id="WID426">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="WID427">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="WIDM100M">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WIDM101M">
        <source>About %@</source>
        <translation>About %@</translation>
    </message>
    <message id="WIDM103M">
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
    <message id="WIDM104M">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="WIDM105M">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="WIDM106M">
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message id="WIDM107M">
        <source>Quit %@</source>
        <translation>Quit %@</translation>
    </message>
    <message id="WIDM108M">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="WIDM109M">
        <source>Close Window</source>
        <translation>Close Window</translation>
    </message>
    <message id="WIDM110M">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message id="WIDM111M">
        <source>Search Again</source>
        <translation>Search Again</translation>
    </message>
    <message id="WIDM112M">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="WIDM113M">
        <source>Update Firmware...</source>
        <translation>Update Firmware...</translation>
    </message>
    <message id="WIDM114M">
        <source>Update Information...</source>
        <translation>Update Information...</translation>
    </message>
</context>
</TS>
