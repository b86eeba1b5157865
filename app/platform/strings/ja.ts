<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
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
    <message id="WID126">
        <source>Update available</source>
        <translation>アップデート可能</translation>
    </message>
    <message id="WID127">
        <source>Printer in use</source>
        <translation>プリンターは使用中です</translation>
    </message>
    <message id="WID128">
        <source>Offline</source>
        <translation>オフライン</translation>
    </message>
    <message id="WID129">
        <source>Cannot communicate with the printer</source>
        <translation>プリンターと通信できません</translation>
    </message>
    <message id="WID130">
        <source>Updating firmware...</source>
        <translation>ファームウェアを更新しています...</translation>
    </message>
    <message id="WID131">
        <source>Firmware sent</source>
        <translation>ファームウェアを送信しました</translation>
    </message>
    <message id="WID132">
        <source>Update failed</source>
        <translation>アップデートに失敗しました</translation>
    </message>
    <message id="WID133">
        <source>Up to date</source>
        <translation>最新です</translation>
    </message>
    <message id="WID134">
        <source>Update completed</source>
        <translation>アップデートが完了しました</translation>
    </message>
    <message id="WID135">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="WID136">
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message id="WID137">
        <source>Unknown printer</source>
        <translation>不明なプリンター</translation>
    </message>
    <message id="WID211">
        <source>Network</source>
        <translation>ネットワーク</translation>
    </message>
</context>
</TS>
