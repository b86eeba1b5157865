<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="VOK_kErrAccessor.short">
        <source>Communication error</source>
        <translation>通信エラー</translation>
    </message>
    <message id="VOK_kErrAccessor.long">
        <source>The printer I/O program could not be started or stopped answering.</source>
        <translation>プリンタ入出力プログラムを起動できないか、応答がありません。</translation>
    </message>
    <message id="VOK_kErrParam.short">
        <source>Invalid parameter</source>
        <translation>パラメータエラー</translation>
    </message>
    <message id="VOK_kErrParam.long">
        <source>An invalid parameter was passed to the printer I/O service.</source>
        <translation>プリンタ入出力サービスに不正なパラメータが渡されました。</translation>
    </message>
    <message id="VOK_kErrMemFull.short">
        <source>Not enough memory</source>
        <translation>メモリ不足</translation>
    </message>
    <message id="VOK_kErrMemFull.long">
        <source>There is not enough memory to complete the operation.</source>
        <translation>処理を完了するためのメモリが不足しています。</translation>
    </message>
    <message id="VOK_kErrKeyNotFound.short">
        <source>Information missing</source>
        <translation>情報がありません</translation>
    </message>
    <message id="VOK_kErrKeyNotFound.long">
        <source>The printer's answer lacks a required item of information.</source>
        <translation>プリンタの応答に必要な情報が含まれていません。</translation>
    </message>
    <message id="VOK_kErrUnknownKind.short">
        <source>Ticket entry missing</source>
        <translation>チケットの項目がありません</translation>
    </message>
    <message id="VOK_kErrUnknownKind.long">
        <source>The ticket has no entry of the requested kind.</source>
        <translation>チケットに要求された種類の項目がありません。</translation>
    </message>
    <message id="VOK_kErrMergeEmpty.short">
        <source>Ticket merge failed</source>
        <translation>チケットを結合できません</translation>
    </message>
    <message id="VOK_kErrMergeEmpty.long">
        <source>The printer's answer could not be merged into the ticket.</source>
        <translation>プリンタの応答をチケットに結合できませんでした。</translation>
    </message>
    <message id="VOK_kErrTicketFailed.short">
        <source>Invalid request</source>
        <translation>不正な要求</translation>
    </message>
    <message id="VOK_kErrTicketFailed.long">
        <source>The request could not be read.</source>
        <translation>要求を読み取れませんでした。</translation>
    </message>
    <message id="VOK_kErrPrinterNotFound.short">
        <source>Printer not found</source>
        <translation>プリンタが見つかりません</translation>
    </message>
    <message id="VOK_kErrPrinterNotFound.long">
        <source>The printer cannot be found or does not answer. Check that it is on and connected.</source>
        <translation>プリンタが見つからないか、応答がありません。電源と接続を確認してください。</translation>
    </message>
    <message id="VOK_kErrCommunication.short">
        <source>Communication failed</source>
        <translation>通信に失敗しました</translation>
    </message>
    <message id="VOK_kErrCommunication.long">
        <source>Communication with the printer failed.</source>
        <translation>プリンタとの通信に失敗しました。</translation>
    </message>
    <message id="VOK_kErrShownDiskFull.short">
        <source>Disk full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message id="VOK_kErrShownDiskFull.long">
        <source>There is not enough free space on the disk.</source>
        <translation>ディスクの空き容量が不足しています。</translation>
    </message>
    <message id="VOK_kErrShownFileNotFound.short">
        <source>File not found</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message id="VOK_kErrShownFileNotFound.long">
        <source>The file cannot be found.</source>
        <translation>ファイルが見つかりません。</translation>
    </message>
    <message id="VOK_kErrShownPrinterBusy.short">
        <source>Printer in use</source>
        <translation>プリンタは使用中です</translation>
    </message>
    <message id="VOK_kErrShownPrinterBusy.long">
        <source>The printer is in use. Try again later.</source>
        <translation>プリンタは使用中です。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="VOK_kErrShownNotCompleted.short">
        <source>Operation not completed</source>
        <translation>処理を完了できません</translation>
    </message>
    <message id="VOK_kErrShownNotCompleted.long">
        <source>The operation could not be completed.</source>
        <translation>処理を完了できませんでした。</translation>
    </message>
    <message id="VOK_kErrNoCupsQueue.short">
        <source>No print queue</source>
        <translation>プリンタキューがありません</translation>
    </message>
    <message id="VOK_kErrNoCupsQueue.long">
        <source>The printer has no print queue in CUPS, so it cannot become the default printer.</source>
        <translation>このプリンタにはCUPSのプリンタキューがないため、デフォルトのプリンタにできません。</translation>
    </message>
    <message id="VOK_kErrLoginItemNotSaved.short">
        <source>Login item not saved</source>
        <translation>ログイン項目を保存できません</translation>
    </message>
    <message id="VOK_kErrLoginItemNotSaved.long">
        <source>The login item could not be saved.</source>
        <translation>ログイン項目を保存できませんでした。</translation>
    </message>
    <message id="VOK_kErrCertificateNotTrusted.short">
        <source>Printer certificate not trusted</source>
        <translation>プリンタの証明書を信頼できません</translation>
    </message>
    <message id="VOK_kErrCertificateNotTrusted.long">
        <source>The printer's TLS certificate is not trusted: it changed since it was trusted, it expired, or the CUPS settings do not trust it. The printer was not contacted. If the certificate is the printer's own, trust it with quenta trust.</source>
        <translation>プリンタのTLS証明書が以前と異なるか、期限切れか、CUPSの設定で信頼されていないため、プリンタに接続しませんでした。プリンタ自身の証明書であれば quenta trust で信頼してください。</translation>
    </message>
    <message id="VOK_kErrUsbAccessDenied.short">
        <source>No permission to open the USB printer</source>
        <translation>USBプリンタを開く権限がありません</translation>
    </message>
    <message id="VOK_kErrUsbAccessDenied.long">
        <source>This user may not open the USB printer's device. Install the udev rule 70-brivo-printers.rules (it comes with the package), or add the user to the group lp, then connect the printer again.</source>
        <translation>このユーザーにはUSBプリンタのデバイスを開く権限がありません。udevルール 70-brivo-printers.rules をインストールするか、ユーザーを lp グループに追加してから、プリンタを接続し直してください。</translation>
    </message>
    <message id="VOK_kErrPrinterError.short">
        <source>Printer error</source>
        <translation>プリンタエラー</translation>
    </message>
    <message id="VOK_kErrPrinterError.long">
        <source>The printer reported an error. Check the printer's display.</source>
        <translation>プリンタがエラーを報告しました。プリンタの表示を確認してください。</translation>
    </message>
    <message id="VOK_kErrBadArgument.short">
        <source>Invalid argument</source>
        <translation>引数エラー</translation>
    </message>
    <message id="VOK_kErrBadArgument.long">
        <source>An argument or index is invalid.</source>
        <translation>引数またはインデックスが不正です。</translation>
    </message>
    <message id="VOK_kErrCannotMake.short">
        <source>Cannot create object</source>
        <translation>オブジェクトを作成できません</translation>
    </message>
    <message id="VOK_kErrCannotMake.long">
        <source>A text or object could not be created.</source>
        <translation>文字列またはオブジェクトを作成できませんでした。</translation>
    </message>
    <message id="VOK_kErrAgencyJobOpen.short">
        <source>Cannot start job</source>
        <translation>ジョブを開始できません</translation>
    </message>
    <message id="VOK_kErrAgencyJobOpen.long">
        <source>The print job could not be started.</source>
        <translation>印刷ジョブを開始できませんでした。</translation>
    </message>
    <message id="VOK_kErrAgencyJobSend.short">
        <source>Cannot send data</source>
        <translation>データを送信できません</translation>
    </message>
    <message id="VOK_kErrAgencyJobSend.long">
        <source>The data could not be sent to the printer.</source>
        <translation>プリンタにデータを送信できませんでした。</translation>
    </message>
    <message id="VOK_kErrAgencyJobClose.short">
        <source>Cannot end job</source>
        <translation>ジョブを終了できません</translation>
    </message>
    <message id="VOK_kErrAgencyJobClose.long">
        <source>The print job could not be ended.</source>
        <translation>印刷ジョブを終了できませんでした。</translation>
    </message>
</context>
</TS>
