<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID101">
        <source>Searching for Printers</source>
        <translation>プリンターの検索</translation>
    </message>
    <message id="WID103">
        <source>QuentaTool</source>
        <translation>QuentaTool</translation>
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
    <message id="WID184">
        <source>Do you want to quit QuentaTool?</source>
        <translation>QuentaTool を終了しますか？</translation>
    </message>
    <message id="WID185">
        <source>Printers that are not updated yet can be updated the next time.</source>
        <translation>まだアップデートしていないプリンターは、次回アップデートできます。</translation>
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
    <message id="WID214">
        <source>Before you update, make sure that the printer is on, is not printing, and has no error. Do not turn off the printer or this computer during the update.</source>
        <translation>アップデートの前に、プリンターの電源が入っていること、印刷中でないこと、エラーが出ていないことを確認してください。アップデート中はプリンターとこのコンピューターの電源を切らないでください。</translation>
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
    <message id="WID309">
        <source>Show Update Information...</source>
        <translation>アップデート情報を表示...</translation>
    </message>
    <message id="WID310">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="WID314">
        <source>Choose...</source>
        <translation>選択...</translation>
    </message>
    <message id="WID315">
        <source>Next</source>
        <translation>次へ</translation>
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
    <message id="WID330">
        <source>Printer: %@</source>
        <translation>プリンター：%@</translation>
    </message>
    <message id="WID331">
        <source>Location: %@</source>
        <translation>設置場所：%@</translation>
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
