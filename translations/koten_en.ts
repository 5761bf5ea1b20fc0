<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>CoreText</name>
    <message>
        <source>データを開けませんでした。</source>
        <translation>The data could not be opened.</translation>
    </message>
    <message>
        <source>何かキーワードを入力して検索をして下さい。</source>
        <translation>Enter a keyword, then search.</translation>
    </message>
    <message>
        <source>キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。</source>
        <translation>A keyword is too long: keep each keyword to 298 characters or fewer.</translation>
    </message>
    <message>
        <source>検索できない文字が含まれています：</source>
        <translation>The query holds characters that cannot be searched: </translation>
    </message>
    <message>
        <source>全部で %1 頁で、%2 箇所でした。</source>
        <translation>%1 page(s), %2 hit(s) in all.</translation>
    </message>
    <message>
        <source>NEAR と BEFORE は二つのキーワードを結ぶだけです。続けて三つ以上は結べません。</source>
        <translation>NEAR and BEFORE join two keywords only; three or more cannot be chained.</translation>
    </message>
    <message>
        <source>除外（-）するキーワードは NEAR や BEFORE で結べません。</source>
        <translation>An excluded keyword (-) cannot be joined with NEAR or BEFORE.</translation>
    </message>
    <message>
        <source>NEAR や BEFORE で結ぶキーワードには「*」を使えません。</source>
        <translation>Keywords joined with NEAR or BEFORE cannot use “*”.</translation>
    </message>
    <message>
        <source>「-」の後に除外するキーワードがありません。</source>
        <translation>“-” is not followed by a keyword to exclude.</translation>
    </message>
    <message>
        <source>除外（-）するキーワードだけでは検索できません。探すキーワードを一つ以上入れて下さい。</source>
        <translation>A search cannot consist of excluded keywords (-) only. Enter at least one keyword to look for.</translation>
    </message>
    <message>
        <source>の前と後にはキーワードが要ります。</source>
        <translation> needs a keyword before and after it.</translation>
    </message>
    <message>
        <source>の後には「/」と0から300までの文字数を書いて下さい（例：NEAR/5）。</source>
        <translation> must be followed by “/” and a number of characters from 0 to 300 (e.g. NEAR/5).</translation>
    </message>
</context>
<context>
    <name>Koten</name>
    <message>
        <source>Koten 古典籍全文検索</source>
        <translation>Koten Classical Text Search</translation>
    </message>
</context>
<context>
    <name>NoDataSetMessage</name>
    <message>
        <source>プログラムのフォルダ</source>
        <translation>program folder</translation>
    </message>
    <message>
        <source>本のデータが見つかりませんでした。次の場所を探しました：</source>
        <translation>No book (data set) was found. These places were searched:</translation>
    </message>
    <message>
        <source>（データなし）</source>
        <translation> (no data set)</translation>
    </message>
    <message>
        <source>既定の本は、ウィンドウの「既定の本を作る」ボタンを押すか、koten-tool build --default を実行すると %1 に作られます。別の本は --data DIR または環境変数 KOTEN_DATA で指定できます。</source>
        <translation>The default book is made in %1 by the window&apos;s “Make the default book” button or by running koten-tool build --default. Another book can be named with --data DIR or the environment variable KOTEN_DATA.</translation>
    </message>
</context>
<context>
    <name>PageLocation</name>
    <message>
        <source>第%1頁だけです</source>
        <translation>only page %1</translation>
    </message>
    <message>
        <source>第%1頁～第%2頁</source>
        <translation>pages %1–%2</translation>
    </message>
    <message>
        <source>「%1」は頁の番号ではありません。</source>
        <translation>“%1” is not a page number.</translation>
    </message>
    <message>
        <source>%1に第%2頁はありません（%3）。</source>
        <translation>There is no page %2 in %1 (%3).</translation>
    </message>
    <message>
        <source>第 %1 頁／全 %2 頁</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>頁を表示している巻がありません。</source>
        <translation>No page of a volume is on show.</translation>
    </message>
    <message>
        <source>頁の番号を入力して下さい。</source>
        <translation>Enter a page number.</translation>
    </message>
    <message>
        <source>この巻</source>
        <translation>this volume</translation>
    </message>
    <message>
        <source>書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。</source>
        <translation>Enter a book, a volume and a page (e.g. 唐詩三百首 五言絕句 3).</translation>
    </message>
    <message>
        <source>「%1」という書名はありません。</source>
        <translation>There is no book named “%1”.</translation>
    </message>
    <message>
        <source>%1には巻がありません。</source>
        <translation>%1 has no volumes.</translation>
    </message>
    <message>
        <source>%1には %2 の巻があります。巻の名も入力して下さい（例：%3）。</source>
        <translation>%1 has %2 volumes: enter the volume&apos;s name too (e.g. %3).</translation>
    </message>
    <message>
        <source>%1に「%2」という巻はありません。</source>
        <translation>%1 has no volume named “%2”.</translation>
    </message>
    <message>
        <source>%1 に対応する %2がありません。</source>
        <translation>There is no %2 to match %1.</translation>
    </message>
    <message>
        <source>「%1」という書名も作品名もありません。</source>
        <translation>There is no book or work called “%1”.</translation>
    </message>
</context>
<context>
    <name>koten::AlignedText</name>
    <message>
        <source>一致</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>異なる字</source>
        <translation>Different character</translation>
    </message>
    <message>
        <source>類似箇所にのみある字</source>
        <translation>Only in the parallel</translation>
    </message>
    <message>
        <source>本文にのみある字</source>
        <translation>Only in the passage</translation>
    </message>
    <message>
        <source>異体字（同一視）</source>
        <translation>Variant (counted equal)</translation>
    </message>
</context>
<context>
    <name>koten::CAboutDlg</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&#x3000;版 %2&lt;br&gt;Qt %3&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt; version %2&lt;br&gt;Qt %3&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;データ&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Data&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>（データの説明がありません）</source>
        <translation>(the data set has no description)</translation>
    </message>
    <message>
        <source>&lt;/p&gt;&lt;p&gt;&lt;b&gt;データの出典と使用許諾&lt;/b&gt;&lt;br&gt;chinese-poetry（詩文）: MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC（異体字の表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;自作の本は、その本文の使用許諾に従います。&lt;/p&gt;&lt;p&gt;&lt;b&gt;書体&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;花園明朝 HanaMinA / HanaMinB: 花園フォントライセンス または SIL Open Font License&lt;/p&gt;</source>
        <translation>&lt;/p&gt;&lt;p&gt;&lt;b&gt;Sources and licences of the data&lt;/b&gt;&lt;br&gt;chinese-poetry (poems): MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC (variant table): Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;A book of your own follows the licence of its text.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Typefaces&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;Hanazono Mincho HanaMinA / HanaMinB: Hanazono Font License or SIL Open Font License&lt;/p&gt;</translation>
    </message>
    <message>
        <source>バージョン情報 - %1</source>
        <translation>About %1</translation>
    </message>
</context>
<context>
    <name>koten::CBookView</name>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>すべて選択。</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)</source>
        <translation>Character &amp;Info</translation>
    </message>
    <message>
        <source>類似箇所を探す(&amp;P)</source>
        <translation>Find &amp;Parallels</translation>
    </message>
</context>
<context>
    <name>koten::CCharCardDlg</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 pages, %L2 occurrences</translation>
    </message>
    <message>
        <source>文字情報</source>
        <translation>Character Info</translation>
    </message>
    <message>
        <source>この字で検索</source>
        <translation>Search for This Character</translation>
    </message>
    <message>
        <source>異体字もまとめて検索します</source>
        <translation>Searches with its variant forms</translation>
    </message>
    <message>
        <source>この字だけで検索</source>
        <translation>Search for This Form Only</translation>
    </message>
    <message>
        <source>異体字をまとめずに、この字だけを検索します</source>
        <translation>Searches for this form only, without its variant forms</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 の文字情報</source>
        <translation>Character info of %1</translation>
    </message>
    <message>
        <source>文字情報 — %1</source>
        <translation>Character Info — %1</translation>
    </message>
    <message>
        <source>部首 %1</source>
        <translation>Radical %1</translation>
    </message>
    <message>
        <source> ＋ %1 画</source>
        <translation> + %1 strokes</translation>
    </message>
    <message>
        <source>総画数 %1</source>
        <translation>Total strokes %1</translation>
    </message>
    <message>
        <source>文字表（%1）が見つからないため、読みと意味は出せません。</source>
        <translation>The character table (%1) was not found, so readings and meanings cannot be shown.</translation>
    </message>
    <message>
        <source>この字の Unihan データはありません。</source>
        <translation>Unihan has no data for this character.</translation>
    </message>
    <message>
        <source>Unihan にはこの字の読みと意味がありません。</source>
        <translation>Unihan gives no readings or meaning for this character.</translation>
    </message>
    <message>
        <source>中国語（拼音）</source>
        <translation>Mandarin (pinyin)</translation>
    </message>
    <message>
        <source>広東語</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>音読み</source>
        <translation>Japanese on</translation>
    </message>
    <message>
        <source>訓読み</source>
        <translation>Japanese kun</translation>
    </message>
    <message>
        <source>朝鮮語</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>朝鮮語（ローマ字）</source>
        <translation>Korean (romanised)</translation>
    </message>
    <message>
        <source>ベトナム語</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>意味（英語）</source>
        <translation>Definition (English)</translation>
    </message>
    <message>
        <source>繁体字</source>
        <translation>Traditional</translation>
    </message>
    <message>
        <source>簡体字</source>
        <translation>Simplified</translation>
    </message>
    <message>
        <source>意味上の異体字</source>
        <translation>Semantic variant</translation>
    </message>
    <message>
        <source>特定の意味での異体字</source>
        <translation>Specialised semantic variant</translation>
    </message>
    <message>
        <source>字形の異体字</source>
        <translation>Z-variant</translation>
    </message>
    <message>
        <source>%1  %L2 箇所</source>
        <translation>%1  %L2 occurrences</translation>
    </message>
    <message>
        <source>この本の異体字</source>
        <translation>Variants in this book</translation>
    </message>
    <message>
        <source>本全体</source>
        <translation>Whole book</translation>
    </message>
    <message>
        <source>検索範囲</source>
        <translation>Search range</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <comment>range name: its counts</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>本の索引が開けないため、出現数は出せません。</source>
        <translation>The book&apos;s index cannot be opened, so no counts can be shown.</translation>
    </message>
    <message>
        <source>索引の対象外の字です（検索では読み飛ばされます）。</source>
        <translation>This character is not indexed (searches pass over it).</translation>
    </message>
    <message>
        <source>この本には出てこない字です。</source>
        <translation>This character does not occur in the book.</translation>
    </message>
    <message>
        <source>この本の異体字表にはない字です。</source>
        <translation>This character is not in the book&apos;s variant table.</translation>
    </message>
    <message>
        <source>索引が壊れているため、出現数が足りないことがあります。</source>
        <translation>The index is damaged, so counts may be short.</translation>
    </message>
    <message>
        <source>部ごとの出現</source>
        <translation>Occurrences by part</translation>
    </message>
</context>
<context>
    <name>koten::CCollocatesView</name>
    <message>
        <source>logDice</source>
        <translation>logDice</translation>
    </message>
    <message>
        <source>MI</source>
        <translation>MI</translation>
    </message>
    <message>
        <source>t 値</source>
        <translation>t-score</translation>
    </message>
    <message>
        <source>対数尤度比 (G²)</source>
        <translation>Log-likelihood (G²)</translation>
    </message>
    <message>
        <source>共起頻度</source>
        <translation>In spans</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>字数</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>最小頻度</source>
        <translation>Minimum frequency</translation>
    </message>
    <message>
        <source>並べ順</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>共起語</source>
        <translation>Collocates</translation>
    </message>
    <message>
        <source>全体頻度</source>
        <translation>In range</translation>
    </message>
    <message>
        <source>G²</source>
        <translation>G²</translation>
    </message>
    <message>
        <source>検索語 %1 回・範囲内 %2 個（左右の幅の中 %3 個）</source>
        <translation>Search term %1 times; %2 in the range (%3 within the spans)</translation>
    </message>
</context>
<context>
    <name>koten::CConcordanceModel</name>
    <message>
        <source>書</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>前文脈</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>検索語</source>
        <translation>Hit</translation>
    </message>
    <message>
        <source>後文脈</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>koten::CConcordanceView</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>%1 件の用例</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>用例を保存できませんでした：%1（%2）</source>
        <translation>Could not save the concordance: %1 (%2)</translation>
    </message>
    <message>
        <source>用例を保存</source>
        <translation>Save Concordance</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv);;CSV (*.csv)</source>
        <translation>Tab-separated (*.tsv);;CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>koten::CDefaultBookRunner</name>
    <message>
        <source>%1 が途中で止まりました。</source>
        <translation>%1 stopped before it finished.</translation>
    </message>
    <message>
        <source>%1 が状態 %2 で終わりました。</source>
        <translation>%1 ended with status %2.</translation>
    </message>
    <message>
        <source>%1 を起動できませんでした（%2）。</source>
        <translation>Could not start %1 (%2).</translation>
    </message>
</context>
<context>
    <name>koten::CDistributionView</name>
    <message>
        <source>部ごと</source>
        <translation>By part</translation>
    </message>
    <message>
        <source>書ごと</source>
        <translation>By book</translation>
    </message>
    <message>
        <source>巻ごと</source>
        <translation>By volume</translation>
    </message>
    <message>
        <source>1万字あたり</source>
        <translation>Per 10,000 characters</translation>
    </message>
    <message>
        <source>グラフを画像で保存…</source>
        <translation>Save Chart as Image…</translation>
    </message>
    <message>
        <source>数値を保存…</source>
        <translation>Save Numbers…</translation>
    </message>
    <message>
        <source>範囲の最初の頁から最後の頁まで（クリックでその頁を開く）</source>
        <translation>From the first page of the range to the last (click to open that page)</translation>
    </message>
    <message>
        <source>画像で保存…</source>
        <translation>Save as Image…</translation>
    </message>
    <message>
        <source>件数</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>件／1万字</source>
        <translation>Hits per 10,000 characters</translation>
    </message>
    <message>
        <source>「%1」の分布（1万字あたり）</source>
        <translation>Distribution of “%1” (per 10,000 characters)</translation>
    </message>
    <message>
        <source>「%1」の分布（件数）</source>
        <translation>Distribution of “%1” (hits)</translation>
    </message>
    <message>
        <source>%1 頁に %2 件（範囲は %3 頁）</source>
        <translation>%2 hits on %1 pages (the range has %3 pages)</translation>
    </message>
    <message>
        <source>数値を保存</source>
        <translation>Save Numbers</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv)</source>
        <translation>Tab-separated (*.tsv)</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png);;SVG 画像 (*.svg)</source>
        <translation>PNG image (*.png);;SVG image (*.svg)</translation>
    </message>
    <message>
        <source>保存できませんでした：%1</source>
        <translation>Could not save: %1</translation>
    </message>
</context>
<context>
    <name>koten::CFindBar</name>
    <message>
        <source>頁内検索：</source>
        <translation>Find in page:</translation>
    </message>
    <message>
        <source>頁内検索</source>
        <translation>Find in page</translation>
    </message>
    <message>
        <source>前を検索 (Shift+Enter)</source>
        <translation>Find previous (Shift+Enter)</translation>
    </message>
    <message>
        <source>次を検索 (Enter)</source>
        <translation>Find next (Enter)</translation>
    </message>
    <message>
        <source>閉じる (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>%1 / %2 件</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>koten::CGoToPageDlg</name>
    <message>
        <source>頁へ移動</source>
        <translation>Go to Page</translation>
    </message>
    <message>
        <source>頁(&amp;P)：</source>
        <translation>&amp;Page:</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>この巻の頁(&amp;P)：</source>
        <translation>&amp;Page in this volume:</translation>
    </message>
    <message>
        <source>頁を表示していません</source>
        <translation>No page on show</translation>
    </message>
    <message>
        <source>出典(&amp;C)：</source>
        <translation>&amp;Citation:</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>例：唐詩三百首 五言絕句 3／李白 靜夜思</source>
        <translation>e.g. 唐詩三百首 五言絕句 3 / 李白 靜夜思</translation>
    </message>
    <message>
        <source>出典は「書名 巻 頁」（《書名》巻 第P頁 も可）、または作品の題（「作者 題」も可）。出典を入れるとそちらへ移ります。</source>
        <translation>A citation is “book volume page” (《book》volume 第P頁 also works), or the title of a work (“author title” also works). With a citation entered, it is used instead of the page.</translation>
    </message>
    <message numerus="yes">
        <source>%n 首が見つかりました。選んで「移動」を押して下さい。</source>
        <translation>
            <numerusform>%n work found. Choose it and press “Go”.</numerusform>
            <numerusform>%n works found. Choose one and press “Go”.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>koten::CHelpWnd</name>
    <message>
        <source>このリンクを開くプログラムがありません：%1</source>
        <translation>No program can open this link: %1</translation>
    </message>
    <message>
        <source>Koten ヘルプ</source>
        <translation>Koten Help</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>ブラウザで開く</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>既定のブラウザが見つかりません。ヘルプはこのウィンドウでお読み下さい。</source>
        <translation>No default browser was found: read the guide in this window.</translation>
    </message>
</context>
<context>
    <name>koten::CHitStrip</name>
    <message>
        <source>最初の頁</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>最後の頁</source>
        <translation>Last page</translation>
    </message>
</context>
<context>
    <name>koten::CLeftForm</name>
    <message>
        <source>you delete data file!</source>
        <translation>A data file has been deleted!</translation>
    </message>
    <message>
        <source>目録</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>キーワードを入力して下さい。</source>
        <translation>Enter keywords.</translation>
    </message>
    <message>
        <source>検索集計：</source>
        <translation>Results:</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>検索方法：</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>検索対象：</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>検索範囲：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>簡繁・中日等の異体字の関連</source>
        <translation>Variants as one (simp./trad., CN/JP)</translation>
    </message>
    <message>
        <source>全文</source>
        <translation>All</translation>
    </message>
    <message>
        <source>正文</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>類別</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>ヒットのない項目を隠す</source>
        <translation>Hide entries without hits</translation>
    </message>
    <message>
        <source>文脈</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>検索履歴</source>
        <translation>Search history</translation>
    </message>
    <message>
        <source>異体字</source>
        <translation>variants</translation>
    </message>
    <message>
        <source>字形どおり</source>
        <translation>as typed</translation>
    </message>
    <message>
        <source>（履歴はありません）</source>
        <translation>(no history)</translation>
    </message>
    <message>
        <source>検索結果を保存できませんでした：%1（%2）</source>
        <translation>The search results could not be saved: %1 (%2)</translation>
    </message>
    <message>
        <source>検索結果を保存しています…</source>
        <translation>Saving the search results…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1・%2・%3・%4</source>
        <translation>%1, %2, %3, %4</translation>
    </message>
    <message>
        <source>%1&#x3000;（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>Whole book</translation>
    </message>
    <message>
        <source>本全体を検索範囲にします</source>
        <translation>Search the whole book</translation>
    </message>
    <message>
        <source>数</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>全体では %1 頁にあります。</source>
        <translation>The whole book has it on %1 pages.</translation>
    </message>
    <message>
        <source>全体で検索</source>
        <translation>Search the whole book</translation>
    </message>
    <message>
        <source>文脈を作っています…</source>
        <translation>Building the contexts…</translation>
    </message>
    <message>
        <source>類似</source>
        <translation>Parallels</translation>
    </message>
    <message>
        <source>詳細検索</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>-甲：甲のある頁を除く&#x3000;甲 NEAR/5 乙：甲と乙が5字以内&#x3000;甲 BEFORE/5 乙：甲の後5字以内に乙</source>
        <translation>-A: leave out pages holding A   A NEAR/5 B: A and B within 5 characters   A BEFORE/5 B: B within 5 characters after A</translation>
    </message>
    <message>
        <source>結果内検索</source>
        <translation>Search Within</translation>
    </message>
    <message>
        <source>今の検索結果の頁だけをキーワードで検索します</source>
        <translation>Searches the keywords in the pages of the current result only</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>一つ前の検索結果に戻ります</source>
        <translation>Goes back to the previous result</translation>
    </message>
    <message>
        <source>結果内検索の手順：前の段階をクリックするとそこに戻ります</source>
        <translation>Steps of searching within: click an earlier step to go back to it</translation>
    </message>
</context>
<context>
    <name>koten::CMainFrame</name>
    <message>
        <source>もう最後の巻まで至りました。</source>
        <translation>This is already the last volume.</translation>
    </message>
    <message>
        <source>これ以上戻れません。もう巻一に至っています。</source>
        <translation>Cannot go back any further: this is already the first volume.</translation>
    </message>
    <message>
        <source>印刷設定(&amp;S)</source>
        <translation>Print &amp;Setup</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>すべて選択(&amp;Q)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>状態バー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>全表示(&amp;p)</source>
        <translation>Full &amp;Page View</translation>
    </message>
    <message>
        <source>上の頁へ(&amp;P)</source>
        <translation>&amp;Previous Page</translation>
    </message>
    <message>
        <source>次の頁へ(&amp;N)</source>
        <translation>&amp;Next Page</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>Previous Volume</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>Next Volume</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>Previous Hit</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>Next Hit</translation>
    </message>
    <message>
        <source>バージョン(&amp;A)...</source>
        <translation>&amp;About Koten...</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>一覧(&amp;L)</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>文字サイズ(&amp;Z)</source>
        <translation>Text &amp;Size</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>検索結果を保存…</source>
        <translation>Save Search Results…</translation>
    </message>
    <message>
        <source>検索結果を保存</source>
        <translation>Save Search Results</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv);;CSV (*.csv)</source>
        <translation>Tab-separated (*.tsv);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>ヘルプ（使い方の手引き）が見つかりません。</source>
        <translation>The user guide was not found.</translation>
    </message>
    <message>
        <source>頁へ移動(&amp;G)...</source>
        <translation>&amp;Go to Page...</translation>
    </message>
    <message>
        <source>この頁から読む(&amp;R)</source>
        <translation>&amp;Read from This Page</translation>
    </message>
    <message>
        <source>出典付きでコピー(&amp;T)</source>
        <translation>Copy with Ci&amp;tation</translation>
    </message>
    <message>
        <source>頁内検索(&amp;F)...</source>
        <translation>&amp;Find in Page...</translation>
    </message>
    <message>
        <source>大きく(&amp;L)</source>
        <translation>&amp;Larger</translation>
    </message>
    <message>
        <source>小さく(&amp;S)</source>
        <translation>&amp;Smaller</translation>
    </message>
    <message>
        <source>標準(&amp;N)</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>縦書き(&amp;W)</source>
        <translation>Vertical &amp;Writing</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <comment>the command that opens the user guide</comment>
        <translation>User &amp;Guide</translation>
    </message>
    <message>
        <source>検索結果 %1 / %2</source>
        <translation>Hit %1 of %2</translation>
    </message>
    <message>
        <source>印刷ダイアログ(&amp;D)...</source>
        <translation>Print &amp;Dialog...</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>Next Result Page</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>Previous Result Page</translation>
    </message>
    <message>
        <source>前の検索の結果 %1 / %2</source>
        <translation>Previous search: hit %1 / %2</translation>
    </message>
    <message>
        <source>この巻の作品一覧(&amp;W)...</source>
        <translation>&amp;Works in This Volume...</translation>
    </message>
    <message>
        <source>作品一覧を読めませんでした：%1</source>
        <translation>Could not read the list of works: %1</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)...</source>
        <translation>Character &amp;Info...</translation>
    </message>
    <message>
        <source>書庫(&amp;B)...</source>
        <translation>&amp;Bookshelf...</translation>
    </message>
    <message>
        <source>検索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>類似箇所を探す(&amp;P)</source>
        <translation>Find &amp;Parallels</translation>
    </message>
    <message>
        <source>この頁の類似箇所(&amp;G)</source>
        <translation>Parallels of This Pa&amp;ge</translation>
    </message>
    <message>
        <source>頁全体：%1</source>
        <translation>Whole page: %1</translation>
    </message>
    <message>
        <source>選んだ文字を頁の本文に見つけられません。本文の漢字を選んで下さい。</source>
        <translation>The selected characters cannot be found in the page&apos;s text. Select characters of the text.</translation>
    </message>
    <message>
        <source>「%1」 %2</source>
        <translation>“%1” %2</translation>
    </message>
    <message>
        <source>頁の本文を選ぶか、目録で巻を選んでから実行して下さい。</source>
        <translation>Select text on the page, or choose a volume in the contents, first.</translation>
    </message>
    <message>
        <source>巻全体：%1</source>
        <translation>Whole volume: %1</translation>
    </message>
    <message>
        <source>類似箇所 %1</source>
        <translation>Parallels %1</translation>
    </message>
    <message>
        <source>この頁と本文を共有する箇所の数（koten-tool reuse --save で作った一覧による）</source>
        <translation>Places sharing text with this page (from the list made by koten-tool reuse --save)</translation>
    </message>
    <message>
        <source>統計（用例・共起語・分布）(&amp;A)</source>
        <translation>St&amp;atistics (Concordance, Collocates, Distribution)</translation>
    </message>
</context>
<context>
    <name>koten::CNgramsView</name>
    <message>
        <source>字数</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>上位</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>N グラム</source>
        <translation>N-grams</translation>
    </message>
    <message>
        <source>頻度</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>頁数</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>偏り (DP)</source>
        <translation>Dispersion (DP)</translation>
    </message>
    <message>
        <source>範囲：%1</source>
        <translation>Range: %1</translation>
    </message>
</context>
<context>
    <name>koten::CNoBookPage</name>
    <message>
        <source>本のデータがありません</source>
        <translation>No book</translation>
    </message>
    <message>
        <source>既定の本（chinese-poetry の詩文集）をここで作れます。npm で資料を取り寄せて %1 に本を作り、できしだい開きます。数分かかることがあります。</source>
        <translation>The default book (the chinese-poetry collection) can be made here: its sources are fetched with npm, the book is made in %1 and opened as soon as it is ready. This can take a few minutes.</translation>
    </message>
    <message>
        <source>既定の本を作る</source>
        <translation>Make the default book</translation>
    </message>
    <message>
        <source>コマンドでは koten-tool build --default で同じ本が作れます。</source>
        <translation>From the command line, koten-tool build --default makes the same book.</translation>
    </message>
    <message>
        <source>資料を取り寄せています（npm と OpenCC）…</source>
        <translation>Fetching the sources (npm and OpenCC)…</translation>
    </message>
    <message>
        <source>本を組んでいます…</source>
        <translation>Making the book…</translation>
    </message>
    <message>
        <source>本を組んでいます：%1</source>
        <translation>Making the book: %1</translation>
    </message>
    <message>
        <source>索引を書いています…</source>
        <translation>Writing the indexes…</translation>
    </message>
    <message>
        <source>既定の本の作成を始めています…</source>
        <translation>Starting to make the default book…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>既定の本を作れませんでした。

%1</source>
        <translation>The default book could not be made.

%1</translation>
    </message>
    <message>
        <source>検索の補助ファイルを書いています…</source>
        <translation>Writing the search accelerator…</translation>
    </message>
</context>
<context>
    <name>koten::CParallelCompareDlg</name>
    <message>
        <source>対照表示</source>
        <translation>Side by Side</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>書き出し(&amp;E)…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>本文</source>
        <translation>Passage</translation>
    </message>
    <message>
        <source>類似箇所</source>
        <translation>Parallel</translation>
    </message>
    <message>
        <source>共有 %1 字、違い %2 字、類似度 %3</source>
        <translation>%1 characters shared, %2 different, similarity %3</translation>
    </message>
    <message>
        <source>共有字数</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>類似度</source>
        <translation>Similarity</translation>
    </message>
    <message>
        <source>[甲/乙] %1&#x3000;[+乙] %2&#x3000;[-甲] %3&#x3000;{甲=乙} %4</source>
        <translation>[A/B] %1   [+B] %2   [-A] %3   {A=B} %4</translation>
    </message>
    <message>
        <source>対照表示を書き出す</source>
        <translation>Export the Comparison</translation>
    </message>
    <message>
        <source>HTML (*.html);;タブ区切り (*.tsv);;テキスト (*.txt)</source>
        <translation>HTML (*.html);;Tab-separated (*.tsv);;Text (*.txt)</translation>
    </message>
    <message>
        <source>書き出せませんでした：%1</source>
        <translation>Could not export: %1</translation>
    </message>
</context>
<context>
    <name>koten::CParallelsTab</name>
    <message>
        <source>頁の本文を選ぶか目録で巻を選んで「類似箇所を探す」（Ctrl+Shift+P）を実行して下さい。</source>
        <translation>Select text on a page or choose a volume in the contents, then run Find Parallels (Ctrl+Shift+P).</translation>
    </message>
    <message>
        <source>最小字数</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>類似箇所が本文と共有する字の数の下限</source>
        <translation>The fewest characters a parallel shares with the passage</translation>
    </message>
    <message>
        <source>異体字を同一視</source>
        <translation>Variants as one</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>字数</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>類似度</source>
        <translation>Similarity</translation>
    </message>
    <message>
        <source>文脈</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>対照表示…</source>
        <translation>Side by Side…</translation>
    </message>
    <message>
        <source>本文と選んだ類似箇所を並べて、違いを色分けして示します</source>
        <translation>Shows the passage and the chosen parallel side by side, the differences in colours</translation>
    </message>
    <message>
        <source>頁を表示</source>
        <translation>Show Page</translation>
    </message>
    <message>
        <source>中止しました。</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>索引を開けないので、類似箇所を探せません。</source>
        <translation>The index cannot be opened, so parallels cannot be searched.</translation>
    </message>
    <message>
        <source>探しています…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>選んだ範囲には照らし合わせる字（漢字・かな）がありません。</source>
        <translation>The selection holds no character to match (kanji or kana).</translation>
    </message>
    <message>
        <source>選んだ範囲を頁の本文に見つけられません。</source>
        <translation>The selection cannot be found in the page&apos;s text.</translation>
    </message>
    <message>
        <source>%1【%2】%3</source>
        <comment>the parallel between its context</comment>
        <translation>%1【%2】%3</translation>
    </message>
    <message>
        <source>本文：%1 第%2頁</source>
        <translation>Passage: %1 page %2</translation>
    </message>
    <message>
        <source>類似箇所は見つかりませんでした（最小字数 %1）。</source>
        <translation>No parallels found (minimum %1 characters).</translation>
    </message>
    <message>
        <source>類似箇所 %1 件</source>
        <translation>%1 parallels</translation>
    </message>
    <message>
        <source>本文</source>
        <translation>Passage</translation>
    </message>
    <message>
        <source>類似</source>
        <translation>Parallels</translation>
    </message>
</context>
<context>
    <name>koten::CPartChart</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 pages, %L2 occurrences</translation>
    </message>
</context>
<context>
    <name>koten::CSCrollToolBar</name>
    <message>
        <source>すべて選択</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>Previous Volume</translation>
    </message>
    <message>
        <source>上の頁</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>次の頁</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>Next Volume</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>Previous Hit</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>Next Hit</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>Previous Result Page</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>Next Result Page</translation>
    </message>
</context>
<context>
    <name>koten::CShelfDlg</name>
    <message>
        <source>書庫</source>
        <translation>Bookshelf</translation>
    </message>
    <message>
        <source>書庫の本（開く本を選んでください）:</source>
        <translation>Books on the shelf (choose one to open):</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>頁数</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>容量</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>出典</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>既定の本</source>
        <translation>Default book</translation>
    </message>
    <message>
        <source>（表示中）</source>
        <translation> (open)</translation>
    </message>
    <message>
        <source>すべての本で検索</source>
        <translation>Search All Books</translation>
    </message>
    <message>
        <source>キーワード（空白で区切る）</source>
        <translation>Keywords (separated by spaces)</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>いずれかを含む (OR)</source>
        <translation>Any of them (OR)</translation>
    </message>
    <message>
        <source>異体字も検索</source>
        <translation>Variants too</translation>
    </message>
    <message>
        <source>本</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>部</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>書</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>ヒット数</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>すべての本を検索しています…</source>
        <translation>Searching every book…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1冊中%2冊に %3頁、ヒット数 %4</source>
        <translation>%3 pages in %2 of %1 books, %4 hits</translation>
    </message>
    <message>
        <source>開けない本: %1</source>
        <translation>Book that cannot be opened: %1</translation>
    </message>
</context>
<context>
    <name>koten::CStartPage</name>
    <message>
        <source>前回の続きから読む：%1</source>
        <translation>Continue reading: %1</translation>
    </message>
    <message>
        <source>収録内容</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>部</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>書</source>
        <translation>Books</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volumes</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>How to use</translation>
    </message>
    <message>
        <source>読む：左の「目録」タブで巻を選ぶと、その巻の最初の頁が開きます。Ctrl+PgDn／Ctrl+PgUp で次・前の頁、Ctrl+Shift+PgDn／Ctrl+Shift+PgUp で次・前の巻へ。</source>
        <translation>Reading: choose a volume in the Contents tab on the left to open its first page. Ctrl+PgDn / Ctrl+PgUp go to the next / previous page, Ctrl+Shift+PgDn / Ctrl+Shift+PgUp to the next / previous volume.</translation>
    </message>
    <message>
        <source>F3／Alt+F3 で頁の中の次・前の検索語へ、Ctrl+F3／Ctrl+Shift+F3 で次・前の結果の頁へ。</source>
        <translation>F3 / Alt+F3 go to the next / previous hit on the page, Ctrl+F3 / Ctrl+Shift+F3 to the next / previous result page.</translation>
    </message>
    <message>
        <source>検索：「検索」タブでキーワードを入力し、Enter を押します。検索範囲は目録で選んだ部・書・巻、または「全体」です。一覧の行を選ぶと、その頁が検索語に印を付けて開きます。</source>
        <translation>Searching: type keywords in the Search tab and press Enter. The search range is the part, book or volume chosen in the contents, or the whole book. Choose a row of the list to open its page with the keywords marked.</translation>
    </message>
    <message>
        <source>Ctrl+G で書名・巻・頁、または作品の題を指定して移動します（例：唐詩三百首 五言絕句 3、李白 靜夜思）。「一覧」の「この巻の作品一覧」で巻の作品を選べます。</source>
        <translation>Ctrl+G goes to a book, volume and page, or to a work by its title (e.g. 唐詩三百首 五言絕句 3, 李白 靜夜思). List → Works in This Volume lists the volume’s works to choose from.</translation>
    </message>
</context>
<context>
    <name>koten::CStatsDock</name>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>用例</source>
        <translation>Concordance</translation>
    </message>
    <message>
        <source>共起語</source>
        <translation>Collocates</translation>
    </message>
    <message>
        <source>分布</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>N グラム</source>
        <translation>N-grams</translation>
    </message>
    <message>
        <source>検索すると、その用例・共起語・分布をここに示します。</source>
        <translation>After a search, its concordance, collocates and distribution are shown here.</translation>
    </message>
    <message>
        <source>「%1」の N グラムを数えています…</source>
        <translation>Counting the n-grams of “%1”…</translation>
    </message>
    <message>
        <source>「%1」の統計を計算しています…</source>
        <translation>Computing the statistics of “%1”…</translation>
    </message>
    <message>
        <source>検索「%1」（%2 頁・%3 件）</source>
        <translation>Search “%1” (%2 pages, %3 hits)</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>計算を中止します</source>
        <translation>Stops the computation</translation>
    </message>
    <message>
        <source>中止しています…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>中止しました</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>koten::CWorksDlg</name>
    <message>
        <source>作品一覧 %1</source>
        <translation>Works %1</translation>
    </message>
    <message>
        <source>題</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>作者</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>題・作者で絞り込み</source>
        <translation>Filter by title or author</translation>
    </message>
    <message>
        <source>この巻には題のある作品がありません。</source>
        <translation>This volume has no titled works.</translation>
    </message>
    <message numerus="yes">
        <source>%n 首</source>
        <translation>
            <numerusform>%n work</numerusform>
            <numerusform>%n works</numerusform>
        </translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
