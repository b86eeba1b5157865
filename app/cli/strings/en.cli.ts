<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="quenta.analyze.badDeviceName">
        <source>its device name is empty, too long or runs to the end of the file</source>
        <translation>its device name is empty, too long or runs to the end of the file</translation>
    </message>
    <message id="quenta.analyze.badVersion">
        <source>the firmware version in "%1" is not of the form VV.RR</source>
        <translation>the firmware version in "%1" is not of the form VV.RR</translation>
    </message>
    <message id="quenta.analyze.cannotRead">
        <source>the file cannot be read: %1</source>
        <translation>the file cannot be read: %1</translation>
    </message>
    <message id="quenta.analyze.noDevice">
        <source>its header names no device (unknown packet command or a header cut short)</source>
        <translation>its header names no device (unknown packet command or a header cut short)</translation>
    </message>
    <message id="quenta.analyze.noFile">
        <source>no file exists at this path</source>
        <translation>no file exists at this path</translation>
    </message>
    <message id="quenta.analyze.noModel">
        <source>its device name "%1" names no model or is not valid UTF-8</source>
        <translation>its device name "%1" names no model or is not valid UTF-8</translation>
    </message>
    <message id="quenta.analyze.noVersion">
        <source>its device name "%1" carries no firmware version</source>
        <translation>its device name "%1" carries no firmware version</translation>
    </message>
    <message id="quenta.analyze.notFirmware">
        <source>it is not a firmware file (it does not begin with the firmware packet header)</source>
        <translation>it is not a firmware file (it does not begin with the firmware packet header)</translation>
    </message>
    <message id="quenta.analyze.notRegular">
        <source>this is not a regular file</source>
        <translation>this is not a regular file</translation>
    </message>
    <message id="quenta.analyze.notUsable">
        <source>%1: not usable: %2</source>
        <translation>%1: not usable: %2</translation>
    </message>
    <message id="quenta.analyze.tooLarge">
        <source>it is far larger than any firmware file (%1 bytes; at most %2 bytes, 4 GiB, are taken)</source>
        <translation>it is far larger than any firmware file (%1 bytes; at most %2 bytes, 4 GiB, are taken)</translation>
    </message>
    <message id="quenta.analyze.unsupportedVersion">
        <source>the firmware version %1 in "%2" is outside the supported ranges (0-9, 20-29, 80-99)</source>
        <translation>the firmware version %1 in "%2" is outside the supported ranges (0-9, 20-29, 80-99)</translation>
    </message>
    <message id="quenta.analyze.usable">
        <source>%1: firmware "%2" version %3, %4 bytes, for %5</source>
        <translation>%1: firmware "%2" version %3, %4 bytes, for %5</translation>
    </message>
    <message id="quenta.candidates.line">
        <source>%1  %2 : ver %3.%4  %5</source>
        <translation>%1  %2 : ver %3.%4  %5</translation>
    </message>
    <message id="quenta.candidates.none">
        <source>no usable firmware file in the downgrade folder %1</source>
        <translation>no usable firmware file in the downgrade folder %1</translation>
    </message>
    <message id="quenta.catalog.badBase">
        <source>the catalog base "%1" is not an http or https address with a host</source>
        <translation>the catalog base "%1" is not an http or https address with a host</translation>
    </message>
    <message id="quenta.catalog.downloadCancelled">
        <source>the download of the firmware catalog was cancelled</source>
        <translation>the download of the firmware catalog was cancelled</translation>
    </message>
    <message id="quenta.catalog.downloadFailed">
        <source>the firmware catalog or its release notes could not be downloaded: %1</source>
        <translation>the firmware catalog or its release notes could not be downloaded: %1</translation>
    </message>
    <message id="quenta.catalog.newerFormat">
        <source>the firmware catalog is of a newer format than this program reads (error 2)</source>
        <translation>the firmware catalog is of a newer format than this program reads (error 2)</translation>
    </message>
    <message id="quenta.catalog.noAddress">
        <source>no usable catalog address: the catalog base is not an http or https address (see --catalog-base and QUENTA_CATALOG_BASE)</source>
        <translation>no usable catalog address: the catalog base is not an http or https address (see --catalog-base and QUENTA_CATALOG_BASE)</translation>
    </message>
    <message id="quenta.catalog.unreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>the firmware catalog or its release notes cannot be read (error %1)</translation>
    </message>
    <message id="quenta.column.address">
        <source>ADDRESS</source>
        <translation>ADDRESS</translation>
    </message>
    <message id="quenta.column.index">
        <source>INDEX</source>
        <translation>INDEX</translation>
    </message>
    <message id="quenta.credentials.ask">
        <source>The server %1 (%2) asks for credentials.</source>
        <translation>The server %1 (%2) asks for credentials.</translation>
    </message>
    <message id="quenta.credentials.cannotAsk">
        <source>The server %1 asks for a user name and password; none can be asked for here.</source>
        <translation>The server %1 asks for a user name and password; none can be asked for here.</translation>
    </message>
    <message id="quenta.credentials.password">
        <source>Password: </source>
        <translation>Password: </translation>
    </message>
    <message id="quenta.credentials.user">
        <source>User name: </source>
        <translation>User name: </translation>
    </message>
    <message id="quenta.downgrade.chooseCandidate">
        <source>the downgrade folder holds %1 firmware files; choose one with --candidate N (see `quenta candidates`)</source>
        <translation>the downgrade folder holds %1 firmware files; choose one with --candidate N (see `quenta candidates`)</translation>
    </message>
    <message id="quenta.downgrade.chosen">
        <source>Downgrade firmware: %1 : ver %2.%3 (%4)</source>
        <translation>Downgrade firmware: %1 : ver %2.%3 (%4)</translation>
    </message>
    <message id="quenta.downgrade.noSuchCandidate">
        <source>there is no candidate %1; `quenta candidates` lists %2</source>
        <translation>there is no candidate %1; `quenta candidates` lists %2</translation>
    </message>
    <message id="quenta.downgrade.none">
        <source>no usable firmware file in the downgrade folder %1; copy the firmware file there first</source>
        <translation>no usable firmware file in the downgrade folder %1; copy the firmware file there first</translation>
    </message>
    <message id="quenta.download.catalog">
        <source>Downloading the catalog from %1</source>
        <translation>Downloading the catalog from %1</translation>
    </message>
    <message id="quenta.download.catalogCancelled">
        <source>The catalog download was cancelled.</source>
        <translation>The catalog download was cancelled.</translation>
    </message>
    <message id="quenta.download.firmware">
        <source>Downloading the firmware from %1</source>
        <translation>Downloading the firmware from %1</translation>
    </message>
    <message id="quenta.download.firmwareCancelled">
        <source>The firmware download was cancelled.</source>
        <translation>The firmware download was cancelled.</translation>
    </message>
    <message id="quenta.download.releaseNotes">
        <source>Downloading the release notes from %1</source>
        <translation>Downloading the release notes from %1</translation>
    </message>
    <message id="quenta.download.releaseNotesCancelled">
        <source>The release notes download was cancelled.</source>
        <translation>The release notes download was cancelled.</translation>
    </message>
    <message id="quenta.firmware.unusable">
        <source>the firmware file %1 cannot be used: %2</source>
        <translation>the firmware file %1 cannot be used: %2</translation>
    </message>
    <message id="quenta.fleet.cancelled">
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message id="quenta.fleet.column.from">
        <source>FROM</source>
        <translation>FROM</translation>
    </message>
    <message id="quenta.fleet.column.printer">
        <source>PRINTER</source>
        <translation>PRINTER</translation>
    </message>
    <message id="quenta.fleet.column.result">
        <source>RESULT</source>
        <translation>RESULT</translation>
    </message>
    <message id="quenta.fleet.column.to">
        <source>TO</source>
        <translation>TO</translation>
    </message>
    <message id="quenta.fleet.column.verified">
        <source>VERIFIED</source>
        <translation>VERIFIED</translation>
    </message>
    <message id="quenta.fleet.done">
        <source>done</source>
        <translation>done</translation>
    </message>
    <message id="quenta.fleet.failed">
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message id="quenta.fleet.no">
        <source>no</source>
        <translation>no</translation>
    </message>
    <message id="quenta.fleet.noneUpdatable">
        <source>no printer found can take an update (see `quenta search`)</source>
        <translation>no printer found can take an update (see `quenta search`)</translation>
    </message>
    <message id="quenta.fleet.notChecked">
        <source>not checked</source>
        <translation>not checked</translation>
    </message>
    <message id="quenta.fleet.notVerified">
        <source>not verified</source>
        <translation>not verified</translation>
    </message>
    <message id="quenta.fleet.nothingToDo">
        <source>nothing to do</source>
        <translation>nothing to do</translation>
    </message>
    <message id="quenta.fleet.waiting">
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message id="quenta.fleet.yes">
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message id="quenta.history.noReleaseNotes">
        <source>the catalog has no release notes for %1</source>
        <translation>the catalog has no release notes for %1</translation>
    </message>
    <message id="quenta.history.none">
        <source>(none)</source>
        <translation>(none)</translation>
    </message>
    <message id="quenta.interrupt.duringFleetTransfer">
        <source>Firmware is being sent; stopping now could leave a printer unusable, so the transfers under way go on. No further printer starts.</source>
        <translation>Firmware is being sent; stopping now could leave a printer unusable, so the transfers under way go on. No further printer starts.</translation>
    </message>
    <message id="quenta.interrupt.duringTransfer">
        <source>The firmware is being sent; stopping now could leave the printer unusable, so the transfer goes on.</source>
        <translation>The firmware is being sent; stopping now could leave the printer unusable, so the transfer goes on.</translation>
    </message>
    <message id="quenta.library.cannotLoad">
        <source>the printer I/O library %1 cannot be loaded (set QUENTA_COMMONLIB_PATH to the path of libBrivoCommonLib64.so)</source>
        <translation>the printer I/O library %1 cannot be loaded (set QUENTA_COMMONLIB_PATH to the path of libBrivoCommonLib64.so)</translation>
    </message>
    <message id="quenta.library.missingFunction">
        <source>the printer I/O library %1 lacks one of the I/O service functions</source>
        <translation>the printer I/O library %1 lacks one of the I/O service functions</translation>
    </message>
    <message id="quenta.library.notStarted">
        <source>the I/O service of the library %1 did not start (result %2)</source>
        <translation>the I/O service of the library %1 did not start (result %2)</translation>
    </message>
    <message id="quenta.option.allAndPrinter">
        <source>--all and a PRINTER cannot be used together</source>
        <translation>--all and a PRINTER cannot be used together</translation>
    </message>
    <message id="quenta.option.candidateNumber">
        <source>the option --candidate needs a number 0 or above, not "%1"</source>
        <translation>the option --candidate needs a number 0 or above, not "%1"</translation>
    </message>
    <message id="quenta.option.jobsNumber">
        <source>the option --jobs needs a number from 1 to 64, not "%1"</source>
        <translation>the option --jobs needs a number from 1 to 64, not "%1"</translation>
    </message>
    <message id="quenta.option.needsFile">
        <source>the command %1 needs at least one file</source>
        <translation>the command %1 needs at least one file</translation>
    </message>
    <message id="quenta.option.needsNonEmptyValue">
        <source>the option %1 needs a non-empty value</source>
        <translation>the option %1 needs a non-empty value</translation>
    </message>
    <message id="quenta.option.needsPrinter">
        <source>the command %1 needs a printer (its index, address, machine name or unique id)</source>
        <translation>the command %1 needs a printer (its index, address, machine name or unique id)</translation>
    </message>
    <message id="quenta.option.needsValue">
        <source>the option %1 needs a value</source>
        <translation>the option %1 needs a value</translation>
    </message>
    <message id="quenta.option.noCandidate">
        <source>the command %1 takes no --candidate</source>
        <translation>the command %1 takes no --candidate</translation>
    </message>
    <message id="quenta.option.noCommand">
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message id="quenta.option.noNoVerify">
        <source>the command %1 takes no --no-verify</source>
        <translation>the command %1 takes no --no-verify</translation>
    </message>
    <message id="quenta.option.noOption">
        <source>the command %1 takes no %2</source>
        <translation>the command %1 takes no %2</translation>
    </message>
    <message id="quenta.option.noSource">
        <source>the command %1 takes no --web or --file</source>
        <translation>the command %1 takes no --web or --file</translation>
    </message>
    <message id="quenta.option.noYes">
        <source>the command %1 takes no --yes</source>
        <translation>the command %1 takes no --yes</translation>
    </message>
    <message id="quenta.option.seeHelp">
        <source>Run quenta --help for the commands and options.</source>
        <translation>Run quenta --help for the commands and options.</translation>
    </message>
    <message id="quenta.option.unexpectedArgument">
        <source>the command %1 got an unexpected argument "%2"</source>
        <translation>the command %1 got an unexpected argument "%2"</translation>
    </message>
    <message id="quenta.option.unknownCommand">
        <source>unknown command "%1"</source>
        <translation>unknown command "%1"</translation>
    </message>
    <message id="quenta.option.unknownOption">
        <source>unknown option "%1"</source>
        <translation>unknown option "%1"</translation>
    </message>
    <message id="quenta.option.webAndFile">
        <source>--web and --file cannot be used together</source>
        <translation>--web and --file cannot be used together</translation>
    </message>
    <message id="quenta.printer.ambiguous">
        <source>"%1" names %2 printers; nothing was sent. Give the index or the address of one:</source>
        <translation>"%1" names %2 printers; nothing was sent. Give the index or the address of one:</translation>
    </message>
    <message id="quenta.printer.notFound">
        <source>no printer "%1" among the %2 printers found (give an index, a machine name, a unique id or an address from `quenta search`)</source>
        <translation>no printer "%1" among the %2 printers found (give an index, a machine name, a unique id or an address from `quenta search`)</translation>
    </message>
    <message id="quenta.progress.percent">
        <source>%1: %2%</source>
        <translation>%1: %2%</translation>
    </message>
    <message id="quenta.progress.working">
        <source>%1: working</source>
        <translation>%1: working</translation>
    </message>
    <message id="quenta.question.answeredByInterrupt">
        <source>-&gt; %1 (interrupt)</source>
        <translation>-&gt; %1 (interrupt)</translation>
    </message>
    <message id="quenta.question.answeredByNoInput">
        <source>-&gt; %1 (no input)</source>
        <translation>-&gt; %1 (no input)</translation>
    </message>
    <message id="quenta.question.answeredYes">
        <source>-&gt; %1 (--yes)</source>
        <translation>-&gt; %1 (--yes)</translation>
    </message>
    <message id="quenta.question.prompt">
        <source>[%1 (default) / %2]? </source>
        <translation>[%1 (default) / %2]? </translation>
    </message>
    <message id="quenta.question.unclear">
        <source>Please answer with "%1" or "%2".</source>
        <translation>Please answer with "%1" or "%2".</translation>
    </message>
    <message id="quenta.report.allAnswered">
        <source>Every configured printer address answered.</source>
        <translation>Every configured printer address answered.</translation>
    </message>
    <message id="quenta.report.answered">
        <source>These printers answered, but none is of the firmware's models or has a firmware version this program updates:</source>
        <translation>These printers answered, but none is of the firmware's models or has a firmware version this program updates:</translation>
    </message>
    <message id="quenta.report.answeredPrinter">
        <source>  %1 (%2, firmware %3) at %4</source>
        <translation>  %1 (%2, firmware %3) at %4</translation>
    </message>
    <message id="quenta.report.browsingOff">
        <source>DNS-SD browsing was off (BRIVO_BROWSE_SECONDS is 0).</source>
        <translation>DNS-SD browsing was off (BRIVO_BROWSE_SECONDS is 0).</translation>
    </message>
    <message id="quenta.report.browsingOn">
        <source>DNS-SD browsing was on (%1 seconds).</source>
        <translation>DNS-SD browsing was on (%1 seconds).</translation>
    </message>
    <message id="quenta.report.noAddresses">
        <source>No printer addresses are configured (BRIVO_PRINTER_URIS, %1).</source>
        <translation>No printer addresses are configured (BRIVO_PRINTER_URIS, %1).</translation>
    </message>
    <message id="quenta.report.noModels">
        <source>no printer was found: the firmware names no model</source>
        <translation>no printer was found: the firmware names no model</translation>
    </message>
    <message id="quenta.report.noPrinter">
        <source>no printer of the firmware's models (%1) was found.</source>
        <translation>no printer of the firmware's models (%1) was found.</translation>
    </message>
    <message id="quenta.report.noneAnswered">
        <source>No printer answered.</source>
        <translation>No printer answered.</translation>
    </message>
    <message id="quenta.report.unanswered">
        <source>These configured printer addresses did not answer:</source>
        <translation>These configured printer addresses did not answer:</translation>
    </message>
    <message id="quenta.search.alreadyRunning">
        <source>a search is already running</source>
        <translation>a search is already running</translation>
    </message>
    <message id="quenta.search.cancelled">
        <source>the search was cancelled</source>
        <translation>the search was cancelled</translation>
    </message>
    <message id="quenta.task.download">
        <source>download</source>
        <translation>download</translation>
    </message>
    <message id="quenta.task.search">
        <source>search</source>
        <translation>search</translation>
    </message>
    <message id="quenta.task.transfer">
        <source>transfer</source>
        <translation>transfer</translation>
    </message>
    <message id="quenta.transfer.started">
        <source>Sending the firmware to the printer. Do not turn the printer off.</source>
        <translation>Sending the firmware to the printer. Do not turn the printer off.</translation>
    </message>
    <message id="quenta.trust.alreadyTrusted">
        <source>the certificate of the printer %1 is already trusted</source>
        <translation>the certificate of the printer %1 is already trusted</translation>
    </message>
    <message id="quenta.trust.button">
        <source>Trust</source>
        <translation>Trust</translation>
    </message>
    <message id="quenta.trust.cannotRead">
        <source>cannot read the TLS certificate of the printer %1 (result %2)</source>
        <translation>cannot read the TLS certificate of the printer %1 (result %2)</translation>
    </message>
    <message id="quenta.trust.changed">
        <source>It is not the certificate trusted before. Only trust it if the printer's certificate was renewed on purpose.</source>
        <translation>It is not the certificate trusted before. Only trust it if the printer's certificate was renewed on purpose.</translation>
    </message>
    <message id="quenta.trust.declined">
        <source>the certificate of the printer %1 was not trusted</source>
        <translation>the certificate of the printer %1 was not trusted</translation>
    </message>
    <message id="quenta.trust.expired">
        <source>the certificate of the printer %1 has expired and cannot be trusted; renew the printer's certificate</source>
        <translation>the certificate of the printer %1 has expired and cannot be trusted; renew the printer's certificate</translation>
    </message>
    <message id="quenta.trust.firstTime">
        <source>Only trust it if it is the certificate the printer shows itself.</source>
        <translation>Only trust it if it is the certificate the printer shows itself.</translation>
    </message>
    <message id="quenta.trust.needsIpps">
        <source>the command trust needs the printer's ipps:// address (as the refusal of its certificate names it), not "%1"</source>
        <translation>the command trust needs the printer's ipps:// address (as the refusal of its certificate names it), not "%1"</translation>
    </message>
    <message id="quenta.trust.noLongerTrusted">
        <source>the certificate of the printer %1 can no longer be trusted (result %2)</source>
        <translation>the certificate of the printer %1 can no longer be trusted (result %2)</translation>
    </message>
    <message id="quenta.trust.none">
        <source>none</source>
        <translation>none</translation>
    </message>
    <message id="quenta.trust.notStored">
        <source>the certificate of the printer %1 was not trusted: it is no longer the one shown, or it cannot be stored (result %2)</source>
        <translation>the certificate of the printer %1 was not trusted: it is no longer the one shown, or it cannot be stored (result %2)</translation>
    </message>
    <message id="quenta.trust.presents">
        <source>The printer %1 presents the TLS certificate
  SHA-256 %2
  valid until %3
Trusted before: %4</source>
        <translation>The printer %1 presents the TLS certificate
  SHA-256 %2
  valid until %3
Trusted before: %4</translation>
    </message>
    <message id="quenta.trust.question">
        <source>Trust this certificate for the printer %1?</source>
        <translation>Trust this certificate for the printer %1?</translation>
    </message>
    <message id="quenta.trust.trusted">
        <source>the certificate SHA-256 %1 of the printer %2 is trusted now</source>
        <translation>the certificate SHA-256 %1 of the printer %2 is trusted now</translation>
    </message>
    <message id="quenta.update.cancelled">
        <source>the update was cancelled</source>
        <translation>the update was cancelled</translation>
    </message>
    <message id="quenta.update.downloadCancelled">
        <source>the firmware download was cancelled</source>
        <translation>the firmware download was cancelled</translation>
    </message>
    <message id="quenta.update.endedWithStatus">
        <source>the update ended with status 0x%1</source>
        <translation>the update ended with status 0x%1</translation>
    </message>
    <message id="quenta.update.notNeeded">
        <source>the printer %1 needs no update (%2)</source>
        <translation>the printer %1 needs no update (%2)</translation>
    </message>
    <message id="quenta.update.notStarted">
        <source>the update did not start</source>
        <translation>the update did not start</translation>
    </message>
    <message id="quenta.update.notStartedBecause">
        <source>the update did not start: %1</source>
        <translation>the update did not start: %1</translation>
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
        <translation>Usage: quenta [--catalog-base URL] COMMAND [OPTIONS]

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
</translation>
    </message>
    <message id="quenta.verify.notChecked">
        <source>not checked (--no-verify)</source>
        <translation>not checked (--no-verify)</translation>
    </message>
    <message id="quenta.verify.notInstalled">
        <source>no firmware was installed</source>
        <translation>no firmware was installed</translation>
    </message>
    <message id="quenta.verify.waiting">
        <source>%1 (waiting for the printer to report %2)</source>
        <translation>%1 (waiting for the printer to report %2)</translation>
    </message>
    <message id="quenta.version">
        <source>quenta %1 (build %2)</source>
        <translation>quenta %1 (build %2)</translation>
    </message>
</context>
</TS>
