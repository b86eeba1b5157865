<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="VOK_kErrAccessor.short">
        <source>Communication error</source>
        <translation>Communication error</translation>
    </message>
    <message id="VOK_kErrAccessor.long">
        <source>The printer I/O program could not be started or stopped answering.</source>
        <translation>The printer I/O program could not be started or stopped answering.</translation>
    </message>
    <message id="VOK_kErrParam.short">
        <source>Invalid parameter</source>
        <translation>Invalid parameter</translation>
    </message>
    <message id="VOK_kErrParam.long">
        <source>An invalid parameter was passed to the printer I/O service.</source>
        <translation>An invalid parameter was passed to the printer I/O service.</translation>
    </message>
    <message id="VOK_kErrMemFull.short">
        <source>Not enough memory</source>
        <translation>Not enough memory</translation>
    </message>
    <message id="VOK_kErrMemFull.long">
        <source>There is not enough memory to complete the operation.</source>
        <translation>There is not enough memory to complete the operation.</translation>
    </message>
    <message id="VOK_kErrKeyNotFound.short">
        <source>Information missing</source>
        <translation>Information missing</translation>
    </message>
    <message id="VOK_kErrKeyNotFound.long">
        <source>The printer's answer lacks a required item of information.</source>
        <translation>The printer's answer lacks a required item of information.</translation>
    </message>
    <message id="VOK_kErrUnknownKind.short">
        <source>Ticket entry missing</source>
        <translation>Ticket entry missing</translation>
    </message>
    <message id="VOK_kErrUnknownKind.long">
        <source>The ticket has no entry of the requested kind.</source>
        <translation>The ticket has no entry of the requested kind.</translation>
    </message>
    <message id="VOK_kErrMergeEmpty.short">
        <source>Ticket merge failed</source>
        <translation>Ticket merge failed</translation>
    </message>
    <message id="VOK_kErrMergeEmpty.long">
        <source>The printer's answer could not be merged into the ticket.</source>
        <translation>The printer's answer could not be merged into the ticket.</translation>
    </message>
    <message id="VOK_kErrTicketFailed.short">
        <source>Invalid request</source>
        <translation>Invalid request</translation>
    </message>
    <message id="VOK_kErrTicketFailed.long">
        <source>The request could not be read.</source>
        <translation>The request could not be read.</translation>
    </message>
    <message id="VOK_kErrPrinterNotFound.short">
        <source>Printer not found</source>
        <translation>Printer not found</translation>
    </message>
    <message id="VOK_kErrPrinterNotFound.long">
        <source>The printer cannot be found or does not answer. Check that it is on and connected.</source>
        <translation>The printer cannot be found or does not answer. Check that it is on and connected.</translation>
    </message>
    <message id="VOK_kErrCommunication.short">
        <source>Communication failed</source>
        <translation>Communication failed</translation>
    </message>
    <message id="VOK_kErrCommunication.long">
        <source>Communication with the printer failed.</source>
        <translation>Communication with the printer failed.</translation>
    </message>
    <message id="VOK_kErrShownDiskFull.short">
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message id="VOK_kErrShownDiskFull.long">
        <source>There is not enough free space on the disk.</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message id="VOK_kErrShownFileNotFound.short">
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message id="VOK_kErrShownFileNotFound.long">
        <source>The file cannot be found.</source>
        <translation>The file cannot be found.</translation>
    </message>
    <message id="VOK_kErrShownPrinterBusy.short">
        <source>Printer in use</source>
        <translation>Printer in use</translation>
    </message>
    <message id="VOK_kErrShownPrinterBusy.long">
        <source>The printer is in use. Try again later.</source>
        <translation>The printer is in use. Try again later.</translation>
    </message>
    <message id="VOK_kErrShownNotCompleted.short">
        <source>Operation not completed</source>
        <translation>Operation not completed</translation>
    </message>
    <message id="VOK_kErrShownNotCompleted.long">
        <source>The operation could not be completed.</source>
        <translation>The operation could not be completed.</translation>
    </message>
    <message id="VOK_kErrNoCupsQueue.short">
        <source>No print queue</source>
        <translation>No print queue</translation>
    </message>
    <message id="VOK_kErrNoCupsQueue.long">
        <source>The printer has no print queue in CUPS, so it cannot become the default printer.</source>
        <translation>The printer has no print queue in CUPS, so it cannot become the default printer.</translation>
    </message>
    <message id="VOK_kErrLoginItemNotSaved.short">
        <source>Login item not saved</source>
        <translation>Login item not saved</translation>
    </message>
    <message id="VOK_kErrLoginItemNotSaved.long">
        <source>The login item could not be saved.</source>
        <translation>The login item could not be saved.</translation>
    </message>
    <message id="VOK_kErrCertificateNotTrusted.short">
        <source>Printer certificate not trusted</source>
        <translation>Printer certificate not trusted</translation>
    </message>
    <message id="VOK_kErrCertificateNotTrusted.long">
        <source>The printer's TLS certificate is not trusted: it changed since it was trusted, it expired, or the CUPS settings do not trust it. The printer was not contacted. If the certificate is the printer's own, trust it with quenta trust.</source>
        <translation>The printer's TLS certificate is not trusted: it changed since it was trusted, it expired, or the CUPS settings do not trust it. The printer was not contacted. If the certificate is the printer's own, trust it with quenta trust.</translation>
    </message>
    <message id="VOK_kErrUsbAccessDenied.short">
        <source>No permission to open the USB printer</source>
        <translation>No permission to open the USB printer</translation>
    </message>
    <message id="VOK_kErrUsbAccessDenied.long">
        <source>This user may not open the USB printer's device. Install the udev rule 70-brivo-printers.rules (it comes with the package), or add the user to the group lp, then connect the printer again.</source>
        <translation>This user may not open the USB printer's device. Install the udev rule 70-brivo-printers.rules (it comes with the package), or add the user to the group lp, then connect the printer again.</translation>
    </message>
    <message id="VOK_kErrPrinterError.short">
        <source>Printer error</source>
        <translation>Printer error</translation>
    </message>
    <message id="VOK_kErrPrinterError.long">
        <source>The printer reported an error. Check the printer's display.</source>
        <translation>The printer reported an error. Check the printer's display.</translation>
    </message>
    <message id="VOK_kErrBadArgument.short">
        <source>Invalid argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message id="VOK_kErrBadArgument.long">
        <source>An argument or index is invalid.</source>
        <translation>An argument or index is invalid.</translation>
    </message>
    <message id="VOK_kErrCannotMake.short">
        <source>Cannot create object</source>
        <translation>Cannot create object</translation>
    </message>
    <message id="VOK_kErrCannotMake.long">
        <source>A text or object could not be created.</source>
        <translation>A text or object could not be created.</translation>
    </message>
    <message id="VOK_kErrAgencyJobOpen.short">
        <source>Cannot start job</source>
        <translation>Cannot start job</translation>
    </message>
    <message id="VOK_kErrAgencyJobOpen.long">
        <source>The print job could not be started.</source>
        <translation>The print job could not be started.</translation>
    </message>
    <message id="VOK_kErrAgencyJobSend.short">
        <source>Cannot send data</source>
        <translation>Cannot send data</translation>
    </message>
    <message id="VOK_kErrAgencyJobSend.long">
        <source>The data could not be sent to the printer.</source>
        <translation>The data could not be sent to the printer.</translation>
    </message>
    <message id="VOK_kErrAgencyJobClose.short">
        <source>Cannot end job</source>
        <translation>Cannot end job</translation>
    </message>
    <message id="VOK_kErrAgencyJobClose.long">
        <source>The print job could not be ended.</source>
        <translation>The print job could not be ended.</translation>
    </message>
</context>
</TS>
