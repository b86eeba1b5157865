<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="quenta.analyze.badDeviceName">
        <source>its device name is empty, too long or runs to the end of the file</source>
        <translation>デバイス名が空か、長すぎるか、ファイルの終わりまで続いています</translation>
    </message>
    <message id="quenta.analyze.badVersion">
        <source>the firmware version in "%1" is not of the form VV.RR</source>
        <translation>「%1」のファームウェアのバージョンが VV.RR の形式ではありません</translation>
    </message>
    <message id="quenta.analyze.cannotRead">
        <source>the file cannot be read: %1</source>
        <translation>ファイルを読み込めません：%1</translation>
    </message>
    <message id="quenta.analyze.noDevice">
        <source>its header names no device (unknown packet command or a header cut short)</source>
        <translation>ヘッダーにデバイス名がありません（不明なパケットコマンド、またはヘッダーが途中で切れています）</translation>
    </message>
    <message id="quenta.analyze.noFile">
        <source>no file exists at this path</source>
        <translation>このパスにファイルがありません</translation>
    </message>
    <message id="quenta.analyze.noModel">
        <source>its device name "%1" names no model or is not valid UTF-8</source>
        <translation>デバイス名「%1」に機種名がないか、正しい UTF-8 ではありません</translation>
    </message>
    <message id="quenta.analyze.noVersion">
        <source>its device name "%1" carries no firmware version</source>
        <translation>デバイス名「%1」にファームウェアのバージョンがありません</translation>
    </message>
    <message id="quenta.analyze.notFirmware">
        <source>it is not a firmware file (it does not begin with the firmware packet header)</source>
        <translation>ファームウェアファイルではありません（ファームウェアのパケットヘッダーで始まっていません）</translation>
    </message>
    <message id="quenta.analyze.notRegular">
        <source>this is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message id="quenta.analyze.notUsable">
        <source>%1: not usable: %2</source>
        <translation>%1: 使用できません：%2</translation>
    </message>
    <message id="quenta.analyze.tooLarge">
        <source>it is far larger than any firmware file (%1 bytes; at most %2 bytes, 4 GiB, are taken)</source>
        <translation>どのファームウェアファイルよりもはるかに大きいファイルです（%1 バイト。読み込めるのは最大 %2 バイト、4 GiB まで）</translation>
    </message>
    <message id="quenta.analyze.unsupportedVersion">
        <source>the firmware version %1 in "%2" is outside the supported ranges (0-9, 20-29, 80-99)</source>
        <translation>「%2」のファームウェアのバージョン %1 は対応範囲（0-9、20-29、80-99）外です</translation>
    </message>
    <message id="quenta.analyze.usable">
        <source>%1: firmware "%2" version %3, %4 bytes, for %5</source>
        <translation>%1: ファームウェア「%2」バージョン %3、%4 バイト、対象機種 %5</translation>
    </message>
    <message id="quenta.candidates.line">
        <source>%1  %2 : ver %3.%4  %5</source>
        <translation>%1  %2 : バージョン %3.%4  %5</translation>
    </message>
    <message id="quenta.candidates.none">
        <source>no usable firmware file in the downgrade folder %1</source>
        <translation>ダウングレード用フォルダー %1 に使用できるファームウェアファイルがありません</translation>
    </message>
    <message id="quenta.catalog.badBase">
        <source>the catalog base "%1" is not an http or https address with a host</source>
        <translation>カタログのアドレス「%1」は、ホストを含む http または https のアドレスではありません</translation>
    </message>
    <message id="quenta.catalog.downloadCancelled">
        <source>the download of the firmware catalog was cancelled</source>
        <translation>ファームウェアカタログのダウンロードはキャンセルされました</translation>
    </message>
    <message id="quenta.catalog.downloadFailed">
        <source>the firmware catalog or its release notes could not be downloaded: %1</source>
        <translation>ファームウェアカタログまたはそのアップデート情報をダウンロードできませんでした：%1</translation>
    </message>
    <message id="quenta.catalog.newerFormat">
        <source>the firmware catalog is of a newer format than this program reads (error 2)</source>
        <translation>ファームウェアカタログの形式が新しいため、このプログラムでは読み込めません（エラー 2）</translation>
    </message>
    <message id="quenta.catalog.noAddress">
        <source>no usable catalog address: the catalog base is not an http or https address (see --catalog-base and QUENTA_CATALOG_BASE)</source>
        <translation>使用できるカタログのアドレスがありません。カタログのアドレスが http または https のアドレスではありません（--catalog-base と QUENTA_CATALOG_BASE を確認してください）</translation>
    </message>
    <message id="quenta.catalog.unreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>ファームウェアカタログまたはそのアップデート情報を読み込めません（エラー %1）</translation>
    </message>
    <message id="quenta.column.address">
        <source>ADDRESS</source>
        <translation>アドレス</translation>
    </message>
    <message id="quenta.column.index">
        <source>INDEX</source>
        <translation>番号</translation>
    </message>
    <message id="quenta.credentials.ask">
        <source>The server %1 (%2) asks for credentials.</source>
        <translation>サーバー %1（%2）がユーザー名とパスワードを求めています。</translation>
    </message>
    <message id="quenta.credentials.cannotAsk">
        <source>The server %1 asks for a user name and password; none can be asked for here.</source>
        <translation>サーバー %1 がユーザー名とパスワードを求めていますが、ここでは入力できません。</translation>
    </message>
    <message id="quenta.credentials.password">
        <source>Password: </source>
        <translation>パスワード： </translation>
    </message>
    <message id="quenta.credentials.user">
        <source>User name: </source>
        <translation>ユーザー名： </translation>
    </message>
    <message id="quenta.downgrade.chooseCandidate">
        <source>the downgrade folder holds %1 firmware files; choose one with --candidate N (see `quenta candidates`)</source>
        <translation>ダウングレード用フォルダーにファームウェアファイルが %1 個あります。--candidate N でどれか 1 つを選んでください（`quenta candidates` を参照）</translation>
    </message>
    <message id="quenta.downgrade.chosen">
        <source>Downgrade firmware: %1 : ver %2.%3 (%4)</source>
        <translation>ダウングレードするファームウェア：%1 : バージョン %2.%3（%4）</translation>
    </message>
    <message id="quenta.downgrade.noSuchCandidate">
        <source>there is no candidate %1; `quenta candidates` lists %2</source>
        <translation>候補 %1 はありません。`quenta candidates` に表示される候補は %2 個です</translation>
    </message>
    <message id="quenta.downgrade.none">
        <source>no usable firmware file in the downgrade folder %1; copy the firmware file there first</source>
        <translation>ダウングレード用フォルダー %1 に使用できるファームウェアファイルがありません。先にファームウェアファイルをそこにコピーしてください</translation>
    </message>
    <message id="quenta.download.catalog">
        <source>Downloading the catalog from %1</source>
        <translation>カタログを %1 からダウンロードしています</translation>
    </message>
    <message id="quenta.download.catalogCancelled">
        <source>The catalog download was cancelled.</source>
        <translation>カタログのダウンロードはキャンセルされました。</translation>
    </message>
    <message id="quenta.download.firmware">
        <source>Downloading the firmware from %1</source>
        <translation>ファームウェアを %1 からダウンロードしています</translation>
    </message>
    <message id="quenta.download.firmwareCancelled">
        <source>The firmware download was cancelled.</source>
        <translation>ファームウェアのダウンロードはキャンセルされました。</translation>
    </message>
    <message id="quenta.download.releaseNotes">
        <source>Downloading the release notes from %1</source>
        <translation>アップデート情報を %1 からダウンロードしています</translation>
    </message>
    <message id="quenta.download.releaseNotesCancelled">
        <source>The release notes download was cancelled.</source>
        <translation>アップデート情報のダウンロードはキャンセルされました。</translation>
    </message>
    <message id="quenta.firmware.unusable">
        <source>the firmware file %1 cannot be used: %2</source>
        <translation>ファームウェアファイル %1 は使用できません：%2</translation>
    </message>
    <message id="quenta.fleet.cancelled">
        <source>cancelled</source>
        <translation>キャンセル</translation>
    </message>
    <message id="quenta.fleet.column.from">
        <source>FROM</source>
        <translation>更新前</translation>
    </message>
    <message id="quenta.fleet.column.printer">
        <source>PRINTER</source>
        <translation>プリンター</translation>
    </message>
    <message id="quenta.fleet.column.result">
        <source>RESULT</source>
        <translation>結果</translation>
    </message>
    <message id="quenta.fleet.column.to">
        <source>TO</source>
        <translation>更新後</translation>
    </message>
    <message id="quenta.fleet.column.verified">
        <source>VERIFIED</source>
        <translation>確認</translation>
    </message>
    <message id="quenta.fleet.done">
        <source>done</source>
        <translation>完了</translation>
    </message>
    <message id="quenta.fleet.failed">
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message id="quenta.fleet.no">
        <source>no</source>
        <translation>いいえ</translation>
    </message>
    <message id="quenta.fleet.noneUpdatable">
        <source>no printer found can take an update (see `quenta search`)</source>
        <translation>見つかったプリンターに、アップデートできるものはありません（`quenta search` を参照）</translation>
    </message>
    <message id="quenta.fleet.notChecked">
        <source>not checked</source>
        <translation>確認なし</translation>
    </message>
    <message id="quenta.fleet.notVerified">
        <source>not verified</source>
        <translation>未確認</translation>
    </message>
    <message id="quenta.fleet.nothingToDo">
        <source>nothing to do</source>
        <translation>対象外</translation>
    </message>
    <message id="quenta.fleet.waiting">
        <source>waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="quenta.fleet.yes">
        <source>yes</source>
        <translation>はい</translation>
    </message>
    <message id="quenta.history.noReleaseNotes">
        <source>the catalog has no release notes for %1</source>
        <translation>カタログに %1 のアップデート情報がありません</translation>
    </message>
    <message id="quenta.history.none">
        <source>(none)</source>
        <translation>（なし）</translation>
    </message>
    <message id="quenta.interrupt.duringFleetTransfer">
        <source>Firmware is being sent; stopping now could leave a printer unusable, so the transfers under way go on. No further printer starts.</source>
        <translation>ファームウェアを送信中です。いま中断するとプリンターが使えなくなるおそれがあるため、送信中のものは続けます。これ以上のプリンターは開始しません。</translation>
    </message>
    <message id="quenta.interrupt.duringTransfer">
        <source>The firmware is being sent; stopping now could leave the printer unusable, so the transfer goes on.</source>
        <translation>ファームウェアを送信中です。いま中断するとプリンターが使えなくなるおそれがあるため、送信を続けます。</translation>
    </message>
    <message id="quenta.library.cannotLoad">
        <source>the printer I/O library %1 cannot be loaded (set QUENTA_COMMONLIB_PATH to the path of libBrivoCommonLib64.so)</source>
        <translation>プリンター通信ライブラリ %1 を読み込めません（QUENTA_COMMONLIB_PATH に libBrivoCommonLib64.so のパスを設定してください）</translation>
    </message>
    <message id="quenta.library.missingFunction">
        <source>the printer I/O library %1 lacks one of the I/O service functions</source>
        <translation>プリンター通信ライブラリ %1 に I/O サービスの関数が欠けています</translation>
    </message>
    <message id="quenta.library.notStarted">
        <source>the I/O service of the library %1 did not start (result %2)</source>
        <translation>ライブラリ %1 の I/O サービスを開始できませんでした（結果 %2）</translation>
    </message>
    <message id="quenta.option.allAndPrinter">
        <source>--all and a PRINTER cannot be used together</source>
        <translation>--all と PRINTER は同時に指定できません</translation>
    </message>
    <message id="quenta.option.candidateNumber">
        <source>the option --candidate needs a number 0 or above, not "%1"</source>
        <translation>オプション --candidate には 0 以上の数値が必要です（「%1」は使えません）</translation>
    </message>
    <message id="quenta.option.jobsNumber">
        <source>the option --jobs needs a number from 1 to 64, not "%1"</source>
        <translation>オプション --jobs には 1 から 64 までの数値が必要です（「%1」は使えません）</translation>
    </message>
    <message id="quenta.option.needsFile">
        <source>the command %1 needs at least one file</source>
        <translation>コマンド %1 にはファイルを 1 つ以上指定してください</translation>
    </message>
    <message id="quenta.option.needsNonEmptyValue">
        <source>the option %1 needs a non-empty value</source>
        <translation>オプション %1 には空でない値が必要です</translation>
    </message>
    <message id="quenta.option.needsPrinter">
        <source>the command %1 needs a printer (its index, address, machine name or unique id)</source>
        <translation>コマンド %1 にはプリンター（番号、アドレス、プリンター名または固有 ID）を指定してください</translation>
    </message>
    <message id="quenta.option.needsValue">
        <source>the option %1 needs a value</source>
        <translation>オプション %1 には値が必要です</translation>
    </message>
    <message id="quenta.option.noCandidate">
        <source>the command %1 takes no --candidate</source>
        <translation>コマンド %1 には --candidate を指定できません</translation>
    </message>
    <message id="quenta.option.noCommand">
        <source>no command given</source>
        <translation>コマンドが指定されていません</translation>
    </message>
    <message id="quenta.option.noNoVerify">
        <source>the command %1 takes no --no-verify</source>
        <translation>コマンド %1 には --no-verify を指定できません</translation>
    </message>
    <message id="quenta.option.noOption">
        <source>the command %1 takes no %2</source>
        <translation>コマンド %1 には %2 を指定できません</translation>
    </message>
    <message id="quenta.option.noSource">
        <source>the command %1 takes no --web or --file</source>
        <translation>コマンド %1 には --web も --file も指定できません</translation>
    </message>
    <message id="quenta.option.noYes">
        <source>the command %1 takes no --yes</source>
        <translation>コマンド %1 には --yes を指定できません</translation>
    </message>
    <message id="quenta.option.seeHelp">
        <source>Run quenta --help for the commands and options.</source>
        <translation>コマンドとオプションは quenta --help で確認できます。</translation>
    </message>
    <message id="quenta.option.unexpectedArgument">
        <source>the command %1 got an unexpected argument "%2"</source>
        <translation>コマンド %1 に余分な引数があります：「%2」</translation>
    </message>
    <message id="quenta.option.unknownCommand">
        <source>unknown command "%1"</source>
        <translation>不明なコマンドです：「%1」</translation>
    </message>
    <message id="quenta.option.unknownOption">
        <source>unknown option "%1"</source>
        <translation>不明なオプションです：「%1」</translation>
    </message>
    <message id="quenta.option.webAndFile">
        <source>--web and --file cannot be used together</source>
        <translation>--web と --file は同時に指定できません</translation>
    </message>
    <message id="quenta.printer.ambiguous">
        <source>"%1" names %2 printers; nothing was sent. Give the index or the address of one:</source>
        <translation>「%1」に当てはまるプリンターが %2 台あるため、何も送信しませんでした。次のいずれかの番号またはアドレスを指定してください：</translation>
    </message>
    <message id="quenta.printer.notFound">
        <source>no printer "%1" among the %2 printers found (give an index, a machine name, a unique id or an address from `quenta search`)</source>
        <translation>見つかった %2 台のプリンターに「%1」はありません（`quenta search` に表示される番号、プリンター名、固有 ID またはアドレスを指定してください）</translation>
    </message>
    <message id="quenta.progress.percent">
        <source>%1: %2%</source>
        <translation>%1: %2%</translation>
    </message>
    <message id="quenta.progress.working">
        <source>%1: working</source>
        <translation>%1: 処理中</translation>
    </message>
    <message id="quenta.question.answeredByInterrupt">
        <source>-&gt; %1 (interrupt)</source>
        <translation>-&gt; %1（中断）</translation>
    </message>
    <message id="quenta.question.answeredByNoInput">
        <source>-&gt; %1 (no input)</source>
        <translation>-&gt; %1（入力なし）</translation>
    </message>
    <message id="quenta.question.answeredYes">
        <source>-&gt; %1 (--yes)</source>
        <translation>-&gt; %1（--yes）</translation>
    </message>
    <message id="quenta.question.prompt">
        <source>[%1 (default) / %2]? </source>
        <translation>[%1（既定） / %2]？ </translation>
    </message>
    <message id="quenta.question.unclear">
        <source>Please answer with "%1" or "%2".</source>
        <translation>「%1」または「%2」で答えてください。</translation>
    </message>
    <message id="quenta.report.allAnswered">
        <source>Every configured printer address answered.</source>
        <translation>設定されたプリンターのアドレスはすべて応答しました。</translation>
    </message>
    <message id="quenta.report.answered">
        <source>These printers answered, but none is of the firmware's models or has a firmware version this program updates:</source>
        <translation>次のプリンターは応答しましたが、ファームウェアの対象機種ではないか、このプログラムでアップデートできるファームウェアのバージョンではありません：</translation>
    </message>
    <message id="quenta.report.answeredPrinter">
        <source>  %1 (%2, firmware %3) at %4</source>
        <translation>  %1（%2、ファームウェア %3）%4</translation>
    </message>
    <message id="quenta.report.browsingOff">
        <source>DNS-SD browsing was off (BRIVO_BROWSE_SECONDS is 0).</source>
        <translation>DNS-SD による検索はオフでした（BRIVO_BROWSE_SECONDS が 0）。</translation>
    </message>
    <message id="quenta.report.browsingOn">
        <source>DNS-SD browsing was on (%1 seconds).</source>
        <translation>DNS-SD による検索はオンでした（%1 秒）。</translation>
    </message>
    <message id="quenta.report.noAddresses">
        <source>No printer addresses are configured (BRIVO_PRINTER_URIS, %1).</source>
        <translation>プリンターのアドレスは設定されていません（BRIVO_PRINTER_URIS、%1）。</translation>
    </message>
    <message id="quenta.report.noModels">
        <source>no printer was found: the firmware names no model</source>
        <translation>プリンターが見つかりませんでした。ファームウェアに対象機種がありません</translation>
    </message>
    <message id="quenta.report.noPrinter">
        <source>no printer of the firmware's models (%1) was found.</source>
        <translation>ファームウェアの対象機種（%1）のプリンターが見つかりませんでした。</translation>
    </message>
    <message id="quenta.report.noneAnswered">
        <source>No printer answered.</source>
        <translation>応答したプリンターはありませんでした。</translation>
    </message>
    <message id="quenta.report.unanswered">
        <source>These configured printer addresses did not answer:</source>
        <translation>設定された次のプリンターのアドレスは応答しませんでした：</translation>
    </message>
    <message id="quenta.search.alreadyRunning">
        <source>a search is already running</source>
        <translation>すでに検索を実行中です</translation>
    </message>
    <message id="quenta.search.cancelled">
        <source>the search was cancelled</source>
        <translation>検索はキャンセルされました</translation>
    </message>
    <message id="quenta.task.download">
        <source>download</source>
        <translation>ダウンロード</translation>
    </message>
    <message id="quenta.task.search">
        <source>search</source>
        <translation>検索</translation>
    </message>
    <message id="quenta.task.transfer">
        <source>transfer</source>
        <translation>送信</translation>
    </message>
    <message id="quenta.transfer.started">
        <source>Sending the firmware to the printer. Do not turn the printer off.</source>
        <translation>プリンターにファームウェアを送信しています。プリンターの電源を切らないでください。</translation>
    </message>
    <message id="quenta.trust.alreadyTrusted">
        <source>the certificate of the printer %1 is already trusted</source>
        <translation>プリンター %1 の証明書はすでに信頼されています</translation>
    </message>
    <message id="quenta.trust.button">
        <source>Trust</source>
        <translation>信頼する</translation>
    </message>
    <message id="quenta.trust.cannotRead">
        <source>cannot read the TLS certificate of the printer %1 (result %2)</source>
        <translation>プリンター %1 の TLS 証明書を読み取れません（結果 %2）</translation>
    </message>
    <message id="quenta.trust.changed">
        <source>It is not the certificate trusted before. Only trust it if the printer's certificate was renewed on purpose.</source>
        <translation>以前に信頼した証明書ではありません。プリンターの証明書を意図して更新した場合にのみ信頼してください。</translation>
    </message>
    <message id="quenta.trust.declined">
        <source>the certificate of the printer %1 was not trusted</source>
        <translation>プリンター %1 の証明書は信頼されませんでした</translation>
    </message>
    <message id="quenta.trust.expired">
        <source>the certificate of the printer %1 has expired and cannot be trusted; renew the printer's certificate</source>
        <translation>プリンター %1 の証明書は有効期限が切れているため信頼できません。プリンターの証明書を更新してください</translation>
    </message>
    <message id="quenta.trust.firstTime">
        <source>Only trust it if it is the certificate the printer shows itself.</source>
        <translation>プリンター自身が表示する証明書と同じ場合にのみ信頼してください。</translation>
    </message>
    <message id="quenta.trust.needsIpps">
        <source>the command trust needs the printer's ipps:// address (as the refusal of its certificate names it), not "%1"</source>
        <translation>コマンド trust には、証明書が拒否されたときに示されるプリンターの ipps:// アドレスを指定してください（「%1」は使えません）</translation>
    </message>
    <message id="quenta.trust.noLongerTrusted">
        <source>the certificate of the printer %1 can no longer be trusted (result %2)</source>
        <translation>プリンター %1 の証明書はもう信頼できません（結果 %2）</translation>
    </message>
    <message id="quenta.trust.none">
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message id="quenta.trust.notStored">
        <source>the certificate of the printer %1 was not trusted: it is no longer the one shown, or it cannot be stored (result %2)</source>
        <translation>プリンター %1 の証明書は信頼されませんでした。表示した証明書と異なるか、保存できません（結果 %2）</translation>
    </message>
    <message id="quenta.trust.presents">
        <source>The printer %1 presents the TLS certificate
  SHA-256 %2
  valid until %3
Trusted before: %4</source>
        <translation>プリンター %1 の TLS 証明書
  SHA-256 %2
  有効期限 %3
以前に信頼した証明書：%4</translation>
    </message>
    <message id="quenta.trust.question">
        <source>Trust this certificate for the printer %1?</source>
        <translation>プリンター %1 のこの証明書を信頼しますか？</translation>
    </message>
    <message id="quenta.trust.trusted">
        <source>the certificate SHA-256 %1 of the printer %2 is trusted now</source>
        <translation>プリンター %2 の証明書 SHA-256 %1 を信頼しました</translation>
    </message>
    <message id="quenta.update.cancelled">
        <source>the update was cancelled</source>
        <translation>アップデートはキャンセルされました</translation>
    </message>
    <message id="quenta.update.downloadCancelled">
        <source>the firmware download was cancelled</source>
        <translation>ファームウェアのダウンロードはキャンセルされました</translation>
    </message>
    <message id="quenta.update.endedWithStatus">
        <source>the update ended with status 0x%1</source>
        <translation>アップデートは状態 0x%1 で終了しました</translation>
    </message>
    <message id="quenta.update.notNeeded">
        <source>the printer %1 needs no update (%2)</source>
        <translation>プリンター %1 はアップデートの必要がありません（%2）</translation>
    </message>
    <message id="quenta.update.notStarted">
        <source>the update did not start</source>
        <translation>アップデートは開始されませんでした</translation>
    </message>
    <message id="quenta.update.notStartedBecause">
        <source>the update did not start: %1</source>
        <translation>アップデートは開始されませんでした：%1</translation>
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
        <translation>使い方: quenta [--catalog-base URL] コマンド [オプション]

Velmora の大判プリンターを検索し、ファームウェアをアップデートします。

コマンド:
  search [--web | --file FIRMWARE] [--json]
      プリンターを検索し、適用できるファームウェアとともに一覧表示します。
  update PRINTER... [--web | --file FIRMWARE] [--yes] [--no-verify] [--json]
      検索してから PRINTER（番号、アドレス、プリンター名または固有 ID）を
      アップデートし、新しいファームウェアで再起動したことを確認します。複数の
      プリンターは、1 回の確認の後、同時に最大 --jobs 台ずつアップデートします。
  update --all [--web | --file FIRMWARE] [--jobs N] [--yes] [--no-verify] [--json]
      ファームウェアを適用できるすべてのプリンターをアップデートします。
  downgrade PRINTER [--candidate N] [--yes] [--no-verify] [--json]
      ダウングレード用フォルダーのファームウェアファイルを PRINTER に適用します。
  candidates [--json]
      ダウングレード用フォルダーのファームウェアファイルを一覧表示します。
  history PRINTER [--json]
      PRINTER が Web から受け取れるファームウェアのアップデート情報を表示します。
  analyze FILE... [--json]
      ファームウェアファイルの対象機種、名前、バージョン、サイズを表示します。
  trust PRINTER [--yes] [--json]
      ipps:// アドレス PRINTER のプリンターが示す TLS 証明書を表示し、確認後、
      以前に信頼していた証明書に代えてこの証明書を信頼します。

オプション:
  --web                 Web のカタログのファームウェアを使う（既定）
  --file FIRMWARE       このコンピューターにあるファームウェアファイルを使う
  --candidate N         `quenta candidates` のダウングレード候補 N
  --yes, -y             すべての質問に既定のボタンで答える
  --all                 アップデートできるすべてのプリンター（update）
  --jobs N              同時にアップデートするプリンターの最大台数（1〜64、既定 4）
  --no-verify           送信後、プリンターが再起動して示すバージョンを
                        確認せずに終了する
  --json                標準出力に機械可読な出力（JSON）を書く
  --catalog-base URL    カタログサーバーの http または https アドレス
  --help, -h            この説明
  --version             プログラムのバージョン

終了コード:
  0   完了
  1   失敗
  2   何もすることがない（最新、またはアップデートできない）
  3   キャンセル
  4   該当するプリンターがない、またはプリンターが見つからない
  5   ファームウェアは送信したが、プリンターが時間内に再起動して確認できなかった
  64  使い方の誤り

環境変数:
  QUENTA_CATALOG_BASE    --catalog-base を指定しないときのカタログサーバーのアドレス
  QUENTA_COMMONLIB_PATH  読み込む libBrivoCommonLib64.so のパス
  QUENTA_VERIFY_TIMEOUT_SECONDS  アップデートしたプリンターの再起動を待つ時間
                         （秒、既定 600）
</translation>
    </message>
    <message id="quenta.verify.notChecked">
        <source>not checked (--no-verify)</source>
        <translation>確認していません（--no-verify）</translation>
    </message>
    <message id="quenta.verify.notInstalled">
        <source>no firmware was installed</source>
        <translation>ファームウェアはインストールされませんでした</translation>
    </message>
    <message id="quenta.verify.waiting">
        <source>%1 (waiting for the printer to report %2)</source>
        <translation>%1（プリンターが %2 を報告するのを待っています）</translation>
    </message>
    <message id="quenta.version">
        <source>quenta %1 (build %2)</source>
        <translation>quenta %1（ビルド %2）</translation>
    </message>
</context>
</TS>
