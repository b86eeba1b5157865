<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>Searching for Printers</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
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
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>Do you want to quit QuentaTool?</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>Printers that are not updated yet can be updated the next time.</translation>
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
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>Show Update Information...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="WID314">
        <source>Choose...</source>
        <translation>Choose...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>Next</translation>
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
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>Printer: %@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>Location: %@</translation>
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
