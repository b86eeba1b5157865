<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>プリンターの検索</translation>
    </message>
    <message id="WID102">
        <source>Searching for printers.</source>
        <translation>プリンターを検索しています。</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WID116">
        <source>No further action is needed.</source>
        <translation>これ以上の操作は必要ありません。</translation>
    </message>
    <message id="WID118">
        <source>Printer Name</source>
        <translation>プリンター名</translation>
    </message>
    <message id="WID119">
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message id="WID120">
        <source>Model</source>
        <translation>機種</translation>
    </message>
    <message id="WID121">
        <source>Current Version</source>
        <translation>現在のバージョン</translation>
    </message>
    <message id="WID122">
        <source>Update Version</source>
        <translation>更新バージョン</translation>
    </message>
    <message id="WID123">
        <source>Connection</source>
        <translation>接続</translation>
    </message>
    <message id="WID124">
        <source>Location</source>
        <translation>設置場所</translation>
    </message>
    <message id="WID125">
        <source>Administrator</source>
        <translation>管理者</translation>
    </message>
    <message id="WID139">
        <source>Downgrade Firmware</source>
        <translation>ファームウェアのダウングレード</translation>
    </message>
    <message id="WID140">
        <source>Select the firmware to install:</source>
        <translation>インストールするファームウェアを選択してください：</translation>
    </message>
    <message id="WID141">
        <source>The printers of the model this firmware is for are searched again, and the selected firmware is offered for them.</source>
        <translation>このファームウェアの対象機種のプリンターを再検索し、選択したファームウェアを適用できるようにします。</translation>
    </message>
    <message id="WID142">
        <source>Install older firmware only when you have been asked to. Do not turn the printer off while the firmware is being sent.</source>
        <translation>古いファームウェアは、指示があった場合にのみインストールしてください。送信中はプリンターの電源を切らないでください。</translation>
    </message>
    <message id="WID143">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="WID144">
        <source>Updating Firmware</source>
        <translation>ファームウェアのアップデート</translation>
    </message>
    <message id="WID145">
        <source>Sending the firmware to the printer...</source>
        <translation>プリンターにファームウェアを送信しています...</translation>
    </message>
    <message id="WID146">
        <source>Do not turn the printer off or disconnect it until the update is complete.</source>
        <translation>アップデートが完了するまで、プリンターの電源を切ったりケーブルを抜いたりしないでください。</translation>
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
    <message id="WID158">
        <source>No firmware for a downgrade was found.</source>
        <translation>ダウングレード用のファームウェアが見つかりません。</translation>
    </message>
    <message id="WID159">
        <source>Copy the firmware files you want to install into this folder, then try again:</source>
        <translation>インストールするファームウェアファイルを次のフォルダーにコピーしてから、もう一度お試しください：</translation>
    </message>
    <message id="WID171">
        <source>The printer communication library could not be started.</source>
        <translation>プリンター通信ライブラリを開始できませんでした。</translation>
    </message>
    <message id="WID172">
        <source>Reinstall QuentaTool, then start it again.</source>
        <translation>QuentaTool を再インストールしてから、もう一度起動してください。</translation>
    </message>
    <message id="WID182">
        <source>The update has finished.</source>
        <translation>アップデートが終了しました。</translation>
    </message>
    <message id="WID183">
        <source>Check the printer before you use it.</source>
        <translation>ご使用の前にプリンターを確認してください。</translation>
    </message>
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>QuentaTool を終了しますか？</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>まだアップデートしていないプリンターは、次回アップデートできます。</translation>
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
        <source>The printer is stopped.</source>
        <translation>プリンターが停止しています。</translation>
    </message>
    <message id="WID193">
        <source>Resolve the printer's error, then try again.</source>
        <translation>プリンターのエラーを解除してから、もう一度お試しください。</translation>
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
    <message id="WID202">
        <source>Show:</source>
        <translation>表示：</translation>
    </message>
    <message id="WID203">
        <source>All Printers</source>
        <translation>すべてのプリンター</translation>
    </message>
    <message id="WID204">
        <source>Search Again</source>
        <translation>再検索</translation>
    </message>
    <message id="WID205">
        <source>Update...</source>
        <translation>アップデート...</translation>
    </message>
    <message id="WID209">
        <source>No printer was found.</source>
        <translation>プリンターが見つかりませんでした。</translation>
    </message>
    <message id="WID210">
        <source>Check that the printer is on and connected to the network or by USB, then search again.</source>
        <translation>プリンターの電源が入っていて、ネットワークまたは USB で接続されていることを確認してから、もう一度検索してください。</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>ネットワーク</translation>
    </message>
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>アップデートの前に、プリンターの電源が入っていること、印刷中でないこと、エラーが出ていないことを確認してください。アップデート中はプリンターとこのコンピューターの電源を切らないでください。</translation>
    </message>
    <message id="WID216">
        <source>Wait until the printer is ready before you use it.</source>
        <translation>プリンターの準備ができるまでお待ちください。</translation>
    </message>
    <message id="WID300">
        <source>Download the latest firmware from the web</source>
        <translation>最新のファームウェアを Web からダウンロードする</translation>
    </message>
    <message id="WID301">
        <source>Use a firmware file on this computer</source>
        <translation>このコンピューターにあるファームウェアファイルを使う</translation>
    </message>
    <message id="WID302">
        <source>Downloading the firmware information...</source>
        <translation>ファームウェア情報をダウンロードしています...</translation>
    </message>
    <message id="WID303">
        <source>Downloading %@...</source>
        <translation>%@をダウンロードしています...</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>アップデート情報を表示...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>閉じる</translation>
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
    <message id="WID314">
        <source>Choose...</source>
        <translation>選択...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message id="WID316">
        <source>The firmware catalog is of a newer format than this version of the program can read. Please update the program.</source>
        <translation>ファームウェアカタログの形式が新しいため、このバージョンのプログラムでは読み込めません。プログラムをアップデートしてください。</translation>
    </message>
    <message id="WID317">
        <source>There is not enough free disk space to download the firmware.</source>
        <translation>ファームウェアをダウンロードするためのディスクの空き容量が足りません。</translation>
    </message>
    <message id="WID318">
        <source>Choose the Firmware</source>
        <translation>ファームウェアの選択</translation>
    </message>
    <message id="WID319">
        <source>User name:</source>
        <translation>ユーザー名：</translation>
    </message>
    <message id="WID320">
        <source>Password:</source>
        <translation>パスワード：</translation>
    </message>
    <message id="WID321">
        <source>The server %@ asks for a user name and password.</source>
        <translation>サーバー %@ がユーザー名とパスワードを求めています。</translation>
    </message>
    <message id="WID322">
        <source>Realm: %@</source>
        <translation>領域：%@</translation>
    </message>
    <message id="WID324">
        <source>The firmware file has already been downloaded. Use the existing file?</source>
        <translation>ファームウェアファイルはすでにダウンロードされています。既存のファイルを使用しますか？</translation>
    </message>
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>プリンター：%@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>設置場所：%@</translation>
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
    <message id="WID421">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="WID422">
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message id="WID423">
        <source>Not verified</source>
        <translation>未確認</translation>
    </message>
    <message id="WID424">
        <source>Nothing to do</source>
        <translation>対象外</translation>
    </message>
    <message id="WID425">
        <source>Cancelled</source>
        <translation>中止</translation>
    </message>
    <message id="WID426">
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message id="WID427">
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message id="WIDM100M">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
    </message>
    <message id="WIDM101M">
        <source>About %@</source>
        <translation>%@について</translation>
    </message>
    <message id="WIDM103M">
        <source>Printer</source>
        <translation>プリンター</translation>
    </message>
    <message id="WIDM104M">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="WIDM105M">
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message id="WIDM106M">
        <source>Minimize</source>
        <translation>しまう</translation>
    </message>
    <message id="WIDM107M">
        <source>Quit %@</source>
        <translation>%@を終了</translation>
    </message>
    <message id="WIDM108M">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="WIDM109M">
        <source>Close Window</source>
        <translation>ウインドウを閉じる</translation>
    </message>
    <message id="WIDM110M">
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message id="WIDM111M">
        <source>Search Again</source>
        <translation>再検索</translation>
    </message>
    <message id="WIDM112M">
        <source>Zoom</source>
        <translation>拡大/縮小</translation>
    </message>
    <message id="WIDM113M">
        <source>Update Firmware...</source>
        <translation>ファームウェアをアップデート...</translation>
    </message>
    <message id="WIDM114M">
        <source>Update Information...</source>
        <translation>アップデート情報...</translation>
    </message>
</context>
</TS>
