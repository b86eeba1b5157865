<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="WID950">
        <source>Late text</source>
        <translation>Texte tardif</translation>
    </message>
    <message id="WID133">
        <source>Up to date</source>
        <translation>Ne doit pas remplacer une table ajoutée</translation>
    </message>
</context>
</TS>
