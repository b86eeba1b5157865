<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>プリンターを検索しています。</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>これ以上の操作は必要ありません。</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID147">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="WID155">
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message id="WID156">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>アップデートが終了しました。</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>ご使用の前にプリンターを確認してください。</translation>
    </message>
    <message id="WID186">
        <source>The firmware update is complete.</source>
        <translation>ファームウェアのアップデートが完了しました。</translation>
    </message>
    <message id="WID188">
        <source>The printer restarts with the new firmware.</source>
        <translation>プリンターは新しいファームウェアで再起動します。</translation>
    </message>
    <message id="WID190">
        <source>The firmware update failed.</source>
        <translation>ファームウェアのアップデートに失敗しました。</translation>
    </message>
    <message id="WID191">
        <source>Check the printer and its connection, then try again.</source>
        <translation>プリンターと接続を確認してから、もう一度お試しください。</translation>
    </message>
    <message id="WID192">
        <source>Printer in use</source>
        <translation>プリンターは使用中です</translation>
    </message>
    <message id="WID193">
        <source>The printer is in use. Try again later.</source>
        <translation>プリンターは使用中です。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="WID194">
        <source>The printer is offline.</source>
        <translation>プリンターがオフラインです。</translation>
    </message>
    <message id="WID195">
        <source>Turn the printer on and connect it, then try again.</source>
        <translation>プリンターの電源を入れて接続してから、もう一度お試しください。</translation>
    </message>
    <message id="WID196">
        <source>Cannot communicate with the printer.</source>
        <translation>プリンターと通信できません。</translation>
    </message>
    <message id="WID197">
        <source>Check that the printer is on and connected, and that the firmware file is available.</source>
        <translation>プリンターの電源が入っていて接続されていること、およびファームウェアファイルがあることを確認してください。</translation>
    </message>
    <message id="WID200">
        <source>Update the printer's firmware?</source>
        <translation>プリンターのファームウェアをアップデートしますか？</translation>
    </message>
    <message id="WID201">
        <source>Do not turn the printer off and do not disconnect it while the firmware is being sent.</source>
        <translation>ファームウェアの送信中は、プリンターの電源を切ったりケーブルを抜いたりしないでください。</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>プリンターの準備ができるまでお待ちください。</translation>
    </message>
    <message id="WID304">
        <source>the firmware data</source>
        <translation>ファームウェアデータ</translation>
    </message>
    <message id="WID305">
        <source>Could not download %@.</source>
        <translation>%@をダウンロードできませんでした。</translation>
    </message>
    <message id="WID306">
        <source>Update Information</source>
        <translation>アップデート情報</translation>
    </message>
    <message id="WID307">
        <source>New Version</source>
        <translation>新しいバージョン</translation>
    </message>
    <message id="WID308">
        <source>Do you want to update the firmware now?</source>
        <translation>今すぐファームウェアをアップデートしますか？</translation>
    </message>
    <message id="WID311">
        <source>This can take a minute.</source>
        <translation>しばらくお待ちください。</translation>
    </message>
    <message id="WID312">
        <source>The selected firmware file cannot be used.</source>
        <translation>選択したファームウェアファイルは使用できません。</translation>
    </message>
    <message id="WID313">
        <source>Cancelling the search...</source>
        <translation>検索をキャンセルしています...</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>ファームウェアカタログの形式が新しいため、このバージョンのプログラムでは読み込めません。プログラムをアップデートしてください。</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>ファームウェアをダウンロードするためのディスクの空き容量が足りません。</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>ファームウェアファイルはすでにダウンロードされています。既存のファイルを使用しますか？</translation>
    </message>
    <message id="WID410">
        <source>Checking the firmware version...</source>
        <translation>ファームウェアのバージョンを確認しています...</translation>
    </message>
    <message id="WID411">
        <source>The printer now runs firmware %@.</source>
        <translation>プリンターはファームウェア %@ で動作しています。</translation>
    </message>
    <message id="WID412">
        <source>The printer still reports firmware %@.</source>
        <translation>プリンターはまだファームウェア %@ を報告しています。</translation>
    </message>
    <message id="WID413">
        <source>The printer did not come back within %@ seconds.</source>
        <translation>プリンターが %@ 秒以内に応答しませんでした。</translation>
    </message>
    <message id="WID414">
        <source>The firmware was sent, but the printer does not run it.</source>
        <translation>ファームウェアは送信されましたが、プリンターはそのファームウェアで動作していません。</translation>
    </message>
    <message id="WID415">
        <source>The check of the firmware version was stopped.</source>
        <translation>ファームウェアのバージョン確認を中止しました。</translation>
    </message>
    <message id="WID416">
        <source>Update the firmware of these %@ printers?</source>
        <translation>これらの %@ 台のプリンターのファームウェアをアップデートしますか?</translation>
    </message>
    <message id="WID417">
        <source>%1 of %2 printers</source>
        <translation>%2 台中 %1 台</translation>
    </message>
    <message id="WID418">
        <source>Update report</source>
        <translation>アップデートの結果</translation>
    </message>
    <message id="WID419">
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message id="WID420">
        <source>Verified</source>
        <translation>確認済み</translation>
    </message>
    <message id="quenta.flow.alreadyRunning">
        <source>an update is already running</source>
        <translation>すでにアップデートを実行中です</translation>
    </message>
    <message id="quenta.flow.cannotLock">
        <source>the update of %1 cannot be locked: %2</source>
        <translation>%1 のアップデートをロックできません：%2</translation>
    </message>
    <message id="quenta.flow.catalogNewer">
        <source>catalog format version newer than 1.0</source>
        <translation>カタログの形式のバージョンが 1.0 より新しい</translation>
    </message>
    <message id="quenta.flow.catalogUnreadable">
        <source>the firmware catalog or its release notes cannot be read (error %1)</source>
        <translation>ファームウェアカタログまたはそのアップデート情報を読み込めません（エラー %1）</translation>
    </message>
    <message id="quenta.flow.downloadFailed">
        <source>the download of %1 failed</source>
        <translation>%1 のダウンロードに失敗しました</translation>
    </message>
    <message id="quenta.flow.freeSpaceUnknown">
        <source>the free disk space of the home folder cannot be read</source>
        <translation>ホームフォルダーのディスクの空き容量を読み取れません</translation>
    </message>
    <message id="quenta.flow.httpStatus">
        <source>HTTP status %1: %2</source>
        <translation>HTTP ステータス %1：%2</translation>
    </message>
    <message id="quenta.flow.lockedElsewhere">
        <source>another update of %1 is running</source>
        <translation>%1 の別のアップデートを実行中です</translation>
    </message>
    <message id="quenta.flow.noAddress">
        <source>no download address is known</source>
        <translation>ダウンロードアドレスがわかりません</translation>
    </message>
    <message id="quenta.flow.noCredentials">
        <source>the server at %1 asked for credentials and none were given</source>
        <translation>%1 のサーバーがユーザー名とパスワードを求めましたが、入力されませんでした</translation>
    </message>
    <message id="quenta.flow.noDownloadAddress">
        <source>the catalog gives no usable download address or file name for the model %1</source>
        <translation>カタログに機種 %1 の使用できるダウンロードアドレスまたはファイル名がありません</translation>
    </message>
    <message id="quenta.flow.noFileName">
        <source>no file name in the download folder can be made for %1</source>
        <translation>%1 のダウンロード先のファイル名を作れません</translation>
    </message>
    <message id="quenta.flow.notEnoughSpace">
        <source>not enough free disk space in the home folder: %1 bytes free, %2 bytes needed</source>
        <translation>ホームフォルダーのディスクの空き容量が足りません：空き %1 バイト、必要 %2 バイト</translation>
    </message>
    <message id="quenta.flow.wrongDownload">
        <source>the downloaded firmware file is not the file the catalog names for the model %1 (other model or other size); it was deleted</source>
        <translation>ダウンロードしたファームウェアファイルは、カタログが機種 %1 に指定するファイルではありません（機種またはサイズが異なります）。ファイルは削除しました</translation>
    </message>
</context>
</TS>
