<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ja_JP">
<context>
    <name>CoreText</name>
    <message>
        <source>データを開けませんでした。</source>
        <translation>无法打开数据。</translation>
    </message>
    <message>
        <source>何かキーワードを入力して検索をして下さい。</source>
        <translation>请先输入关键词再检索。</translation>
    </message>
    <message>
        <source>キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。</source>
        <translation>关键词过长，每个关键词请在298字以内。</translation>
    </message>
    <message>
        <source>検索できない文字が含まれています：</source>
        <translation>含有无法检索的字符：</translation>
    </message>
    <message>
        <source>全部で %1 頁で、%2 箇所でした。</source>
        <translation>共 %1 页，%2 处。</translation>
    </message>
</context>
<context>
    <name>Koten</name>
    <message>
        <source>Koten 古典籍全文検索</source>
        <translation>Koten 古典籍全文检索</translation>
    </message>
</context>
<context>
    <name>NoDataSetMessage</name>
    <message>
        <source>プログラムのフォルダ</source>
        <translation>程序所在文件夹</translation>
    </message>
    <message>
        <source>本のデータが見つかりませんでした。次の場所を探しました：</source>
        <translation>找不到书的数据。已搜索以下位置：</translation>
    </message>
    <message>
        <source>（データなし）</source>
        <translation>（无数据）</translation>
    </message>
    <message>
        <source>既定の本は、ウィンドウの「既定の本を作る」ボタンを押すか、koten-tool build --default を実行すると %1 に作られます。別の本は --data DIR または環境変数 KOTEN_DATA で指定できます。</source>
        <translation>按窗口中的“生成默认书籍”按钮，或运行 koten-tool build --default，即可在 %1 生成默认书籍。其他书籍可用 --data DIR 或环境变量 KOTEN_DATA 指定。</translation>
    </message>
</context>
<context>
    <name>PageLocation</name>
    <message>
        <source>第%1頁だけです</source>
        <translation>只有第%1页</translation>
    </message>
    <message>
        <source>第%1頁～第%2頁</source>
        <translation>第%1页至第%2页</translation>
    </message>
    <message>
        <source>「%1」は頁の番号ではありません。</source>
        <translation>“%1”不是页码。</translation>
    </message>
    <message>
        <source>%1に第%2頁はありません（%3）。</source>
        <translation>%1没有第%2页（%3）。</translation>
    </message>
    <message>
        <source>第 %1 頁／全 %2 頁</source>
        <translation>第 %1 页／共 %2 页</translation>
    </message>
    <message>
        <source>頁を表示している巻がありません。</source>
        <translation>目前没有显示任何一卷的页面。</translation>
    </message>
    <message>
        <source>頁の番号を入力して下さい。</source>
        <translation>请输入页码。</translation>
    </message>
    <message>
        <source>この巻</source>
        <translation>本卷</translation>
    </message>
    <message>
        <source>書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。</source>
        <translation>请输入书名、卷名、页码（例：唐詩三百首 五言絕句 3）。</translation>
    </message>
    <message>
        <source>「%1」という書名はありません。</source>
        <translation>没有名为“%1”的书。</translation>
    </message>
    <message>
        <source>%1には巻がありません。</source>
        <translation>%1没有卷。</translation>
    </message>
    <message>
        <source>%1には %2 の巻があります。巻の名も入力して下さい（例：%3）。</source>
        <translation>%1共有 %2 卷，请一并输入卷名（例：%3）。</translation>
    </message>
    <message>
        <source>%1に「%2」という巻はありません。</source>
        <translation>%1没有名为“%2”的卷。</translation>
    </message>
    <message>
        <source>%1 に対応する %2がありません。</source>
        <translation>没有与 %1 对应的 %2。</translation>
    </message>
    <message>
        <source>「%1」という書名も作品名もありません。</source>
        <translation>没有名为“%1”的书或作品。</translation>
    </message>
</context>
<context>
    <name>koten::CAboutDlg</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&#x3000;版 %2&lt;br&gt;Qt %3&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&#x3000;版本 %2&lt;br&gt;Qt %3&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;データ&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;数据&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>（データの説明がありません）</source>
        <translation>（数据没有说明）</translation>
    </message>
    <message>
        <source>&lt;/p&gt;&lt;p&gt;&lt;b&gt;データの出典と使用許諾&lt;/b&gt;&lt;br&gt;chinese-poetry（詩文）: MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC（異体字の表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;自作の本は、その本文の使用許諾に従います。&lt;/p&gt;&lt;p&gt;&lt;b&gt;書体&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;花園明朝 HanaMinA / HanaMinB: 花園フォントライセンス または SIL Open Font License&lt;/p&gt;</source>
        <translation>&lt;/p&gt;&lt;p&gt;&lt;b&gt;数据来源与许可&lt;/b&gt;&lt;br&gt;chinese-poetry（诗文）: MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC（异体字表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;自制的书遵循其正文的许可。&lt;/p&gt;&lt;p&gt;&lt;b&gt;字体&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;花园明朝 HanaMinA / HanaMinB: 花园字体许可 或 SIL Open Font License&lt;/p&gt;</translation>
    </message>
    <message>
        <source>バージョン情報 - %1</source>
        <translation>关于 - %1</translation>
    </message>
</context>
<context>
    <name>koten::CBookView</name>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>すべて選択。</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)</source>
        <translation>字符信息(&amp;I)</translation>
    </message>
</context>
<context>
    <name>koten::CCharCardDlg</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 页・%L2 处</translation>
    </message>
    <message>
        <source>文字情報</source>
        <translation>字符信息</translation>
    </message>
    <message>
        <source>この字で検索</source>
        <translation>搜索此字</translation>
    </message>
    <message>
        <source>異体字もまとめて検索します</source>
        <translation>连同异体字一起搜索</translation>
    </message>
    <message>
        <source>この字だけで検索</source>
        <translation>仅搜索此字形</translation>
    </message>
    <message>
        <source>異体字をまとめずに、この字だけを検索します</source>
        <translation>不合并异体字，仅搜索此字</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1 の文字情報</source>
        <translation>%1 的字符信息</translation>
    </message>
    <message>
        <source>文字情報 — %1</source>
        <translation>字符信息 — %1</translation>
    </message>
    <message>
        <source>部首 %1</source>
        <translation>部首 %1</translation>
    </message>
    <message>
        <source> ＋ %1 画</source>
        <translation> ＋ %1 画</translation>
    </message>
    <message>
        <source>総画数 %1</source>
        <translation>总笔画 %1</translation>
    </message>
    <message>
        <source>文字表（%1）が見つからないため、読みと意味は出せません。</source>
        <translation>找不到字符表（%1），无法显示读音与释义。</translation>
    </message>
    <message>
        <source>この字の Unihan データはありません。</source>
        <translation>此字没有 Unihan 数据。</translation>
    </message>
    <message>
        <source>Unihan にはこの字の読みと意味がありません。</source>
        <translation>Unihan 中没有此字的读音与释义。</translation>
    </message>
    <message>
        <source>中国語（拼音）</source>
        <translation>普通话（拼音）</translation>
    </message>
    <message>
        <source>広東語</source>
        <translation>粤语</translation>
    </message>
    <message>
        <source>音読み</source>
        <translation>日语音读</translation>
    </message>
    <message>
        <source>訓読み</source>
        <translation>日语训读</translation>
    </message>
    <message>
        <source>朝鮮語</source>
        <translation>朝鲜语</translation>
    </message>
    <message>
        <source>朝鮮語（ローマ字）</source>
        <translation>朝鲜语（罗马字）</translation>
    </message>
    <message>
        <source>ベトナム語</source>
        <translation>越南语</translation>
    </message>
    <message>
        <source>意味（英語）</source>
        <translation>释义（英语）</translation>
    </message>
    <message>
        <source>繁体字</source>
        <translation>繁体字</translation>
    </message>
    <message>
        <source>簡体字</source>
        <translation>简体字</translation>
    </message>
    <message>
        <source>意味上の異体字</source>
        <translation>语义异体字</translation>
    </message>
    <message>
        <source>特定の意味での異体字</source>
        <translation>特定义项异体字</translation>
    </message>
    <message>
        <source>字形の異体字</source>
        <translation>字形异体字</translation>
    </message>
    <message>
        <source>%1  %L2 箇所</source>
        <translation>%1  %L2 处</translation>
    </message>
    <message>
        <source>この本の異体字</source>
        <translation>本书的异体字</translation>
    </message>
    <message>
        <source>本全体</source>
        <translation>全书</translation>
    </message>
    <message>
        <source>検索範囲</source>
        <translation>搜索范围</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <comment>range name: its counts</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>本の索引が開けないため、出現数は出せません。</source>
        <translation>无法打开本书的索引，无法显示出现次数。</translation>
    </message>
    <message>
        <source>索引の対象外の字です（検索では読み飛ばされます）。</source>
        <translation>此字不在索引范围内（搜索时会被略过）。</translation>
    </message>
    <message>
        <source>この本には出てこない字です。</source>
        <translation>本书中没有此字。</translation>
    </message>
    <message>
        <source>この本の異体字表にはない字です。</source>
        <translation>本书的异体字表中没有此字。</translation>
    </message>
    <message>
        <source>索引が壊れているため、出現数が足りないことがあります。</source>
        <translation>索引已损坏，出现次数可能不全。</translation>
    </message>
    <message>
        <source>部ごとの出現</source>
        <translation>各部的出现次数</translation>
    </message>
</context>
<context>
    <name>koten::CDefaultBookRunner</name>
    <message>
        <source>%1 が途中で止まりました。</source>
        <translation>%1 中途停止了。</translation>
    </message>
    <message>
        <source>%1 が状態 %2 で終わりました。</source>
        <translation>%1 以状态 %2 结束。</translation>
    </message>
    <message>
        <source>%1 を起動できませんでした（%2）。</source>
        <translation>无法启动 %1（%2）。</translation>
    </message>
</context>
<context>
    <name>koten::CFindBar</name>
    <message>
        <source>頁内検索：</source>
        <translation>页内查找：</translation>
    </message>
    <message>
        <source>頁内検索</source>
        <translation>页内查找</translation>
    </message>
    <message>
        <source>前を検索 (Shift+Enter)</source>
        <translation>查找上一个 (Shift+Enter)</translation>
    </message>
    <message>
        <source>次を検索 (Enter)</source>
        <translation>查找下一个 (Enter)</translation>
    </message>
    <message>
        <source>閉じる (Esc)</source>
        <translation>关闭 (Esc)</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>找不到</translation>
    </message>
    <message>
        <source>%1 / %2 件</source>
        <translation>%1 / %2 处</translation>
    </message>
</context>
<context>
    <name>koten::CGoToPageDlg</name>
    <message>
        <source>頁へ移動</source>
        <translation>跳转到页面</translation>
    </message>
    <message>
        <source>頁(&amp;P)：</source>
        <translation>页码(&amp;P)：</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <translation>%1～%2</translation>
    </message>
    <message>
        <source>この巻の頁(&amp;P)：</source>
        <translation>本卷页码(&amp;P)：</translation>
    </message>
    <message>
        <source>頁を表示していません</source>
        <translation>未显示页面</translation>
    </message>
    <message>
        <source>出典(&amp;C)：</source>
        <translation>出处(&amp;C)：</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>例：唐詩三百首 五言絕句 3／李白 靜夜思</source>
        <translation>例：唐詩三百首 五言絕句 3／李白 靜夜思</translation>
    </message>
    <message>
        <source>出典は「書名 巻 頁」（《書名》巻 第P頁 も可）、または作品の題（「作者 題」も可）。出典を入れるとそちらへ移ります。</source>
        <translation>出处为“书名 卷 页”（也可写作《书名》卷 第P页），或作品的题目（也可写作“作者 题目”）。填写出处时按出处跳转。</translation>
    </message>
    <message numerus="yes">
        <source>%n 首が見つかりました。選んで「移動」を押して下さい。</source>
        <translation>
            <numerusform>找到 %n 首。请选择后按“移动”。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>koten::CHelpWnd</name>
    <message>
        <source>このリンクを開くプログラムがありません：%1</source>
        <translation>没有可打开此链接的程序：%1</translation>
    </message>
    <message>
        <source>Koten ヘルプ</source>
        <translation>Koten 帮助</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>ブラウザで開く</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>既定のブラウザが見つかりません。ヘルプはこのウィンドウでお読み下さい。</source>
        <translation>找不到默认浏览器。请在此窗口中阅读帮助。</translation>
    </message>
</context>
<context>
    <name>koten::CLeftForm</name>
    <message>
        <source>you delete data file!</source>
        <translation>数据文件已被删除！</translation>
    </message>
    <message>
        <source>目録</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>检索</translation>
    </message>
    <message>
        <source>キーワードを入力して下さい。</source>
        <translation>请输入关键词。</translation>
    </message>
    <message>
        <source>検索集計：</source>
        <translation>检索统计：</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>検索方法：</source>
        <translation>检索方式：</translation>
    </message>
    <message>
        <source>検索対象：</source>
        <translation>检索对象：</translation>
    </message>
    <message>
        <source>検索範囲：</source>
        <translation>检索范围：</translation>
    </message>
    <message>
        <source>簡繁・中日等の異体字の関連</source>
        <translation>简繁、中日等异体字视为同字</translation>
    </message>
    <message>
        <source>全文</source>
        <translation>全文</translation>
    </message>
    <message>
        <source>正文</source>
        <translation>正文</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>類別</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>书名</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>页</translation>
    </message>
    <message>
        <source>ヒットのない項目を隠す</source>
        <translation>隐藏没有命中的项目</translation>
    </message>
    <message>
        <source>文脈</source>
        <translation>上下文</translation>
    </message>
    <message>
        <source>検索履歴</source>
        <translation>检索记录</translation>
    </message>
    <message>
        <source>異体字</source>
        <translation>异体字</translation>
    </message>
    <message>
        <source>字形どおり</source>
        <translation>按原字形</translation>
    </message>
    <message>
        <source>（履歴はありません）</source>
        <translation>（没有记录）</translation>
    </message>
    <message>
        <source>検索結果を保存できませんでした：%1（%2）</source>
        <translation>无法保存检索结果：%1（%2）</translation>
    </message>
    <message>
        <source>検索結果を保存しています…</source>
        <translation>正在保存检索结果…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1・%2・%3・%4</source>
        <translation>%1、%2、%3、%4</translation>
    </message>
    <message>
        <source>%1&#x3000;（%2）</source>
        <translation>%1&#x3000;（%2）</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>全书</translation>
    </message>
    <message>
        <source>本全体を検索範囲にします</source>
        <translation>以全书为检索范围</translation>
    </message>
    <message>
        <source>数</source>
        <translation>数</translation>
    </message>
    <message>
        <source>全体では %1 頁にあります。</source>
        <translation>全书共有 %1 页。</translation>
    </message>
    <message>
        <source>全体で検索</source>
        <translation>在全书中检索</translation>
    </message>
    <message>
        <source>文脈を作っています…</source>
        <translation>正在生成上下文…</translation>
    </message>
</context>
<context>
    <name>koten::CMainFrame</name>
    <message>
        <source>もう最後の巻まで至りました。</source>
        <translation>已经是最后一卷了。</translation>
    </message>
    <message>
        <source>これ以上戻れません。もう巻一に至っています。</source>
        <translation>无法再往前，已经是第一卷了。</translation>
    </message>
    <message>
        <source>印刷設定(&amp;S)</source>
        <translation>打印设置(&amp;S)</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>すべて選択(&amp;Q)</source>
        <translation>全选(&amp;Q)</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>状態バー(&amp;S)</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>全表示(&amp;p)</source>
        <translation>全页显示(&amp;P)</translation>
    </message>
    <message>
        <source>上の頁へ(&amp;P)</source>
        <translation>上一页(&amp;P)</translation>
    </message>
    <message>
        <source>次の頁へ(&amp;N)</source>
        <translation>下一页(&amp;N)</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>上一卷</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>下一卷</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>上一个检索结果</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>下一个检索结果</translation>
    </message>
    <message>
        <source>バージョン(&amp;A)...</source>
        <translation>关于 Koten(&amp;A)...</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>一覧(&amp;L)</source>
        <translation>浏览(&amp;L)</translation>
    </message>
    <message>
        <source>文字サイズ(&amp;Z)</source>
        <translation>文字大小(&amp;Z)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>検索結果を保存…</source>
        <translation>保存检索结果…</translation>
    </message>
    <message>
        <source>検索結果を保存</source>
        <translation>保存检索结果</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv);;CSV (*.csv)</source>
        <translation>制表符分隔 (*.tsv);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>ヘルプ（使い方の手引き）が見つかりません。</source>
        <translation>找不到帮助（使用指南）。</translation>
    </message>
    <message>
        <source>頁へ移動(&amp;G)...</source>
        <translation>跳转到页面(&amp;G)...</translation>
    </message>
    <message>
        <source>この頁から読む(&amp;R)</source>
        <translation>从此页开始阅读(&amp;R)</translation>
    </message>
    <message>
        <source>出典付きでコピー(&amp;T)</source>
        <translation>连同出处复制(&amp;T)</translation>
    </message>
    <message>
        <source>頁内検索(&amp;F)...</source>
        <translation>页内查找(&amp;F)...</translation>
    </message>
    <message>
        <source>大きく(&amp;L)</source>
        <translation>放大(&amp;L)</translation>
    </message>
    <message>
        <source>小さく(&amp;S)</source>
        <translation>缩小(&amp;S)</translation>
    </message>
    <message>
        <source>標準(&amp;N)</source>
        <translation>标准(&amp;N)</translation>
    </message>
    <message>
        <source>縦書き(&amp;W)</source>
        <translation>竖排(&amp;W)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <comment>the command that opens the user guide</comment>
        <translation>使用帮助(&amp;H)</translation>
    </message>
    <message>
        <source>検索結果 %1 / %2</source>
        <translation>检索结果 %1 / %2</translation>
    </message>
    <message>
        <source>印刷ダイアログ(&amp;D)...</source>
        <translation>打印对话框(&amp;D)...</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>下一个结果页</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>上一个结果页</translation>
    </message>
    <message>
        <source>前の検索の結果 %1 / %2</source>
        <translation>上次检索的结果 %1 / %2</translation>
    </message>
    <message>
        <source>この巻の作品一覧(&amp;W)...</source>
        <translation>本卷作品一览(&amp;W)...</translation>
    </message>
    <message>
        <source>作品一覧を読めませんでした：%1</source>
        <translation>无法读取作品一览：%1</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)...</source>
        <translation>字符信息(&amp;I)...</translation>
    </message>
</context>
<context>
    <name>koten::CNoBookPage</name>
    <message>
        <source>本のデータがありません</source>
        <translation>没有书籍数据</translation>
    </message>
    <message>
        <source>既定の本（chinese-poetry の詩文集）をここで作れます。npm で資料を取り寄せて %1 に本を作り、できしだい開きます。数分かかることがあります。</source>
        <translation>可在此生成默认书籍（chinese-poetry 诗文集）：用 npm 获取资料，在 %1 生成书籍，完成后即打开。可能需要几分钟。</translation>
    </message>
    <message>
        <source>既定の本を作る</source>
        <translation>生成默认书籍</translation>
    </message>
    <message>
        <source>コマンドでは koten-tool build --default で同じ本が作れます。</source>
        <translation>在命令行中，koten-tool build --default 可生成同一本书。</translation>
    </message>
    <message>
        <source>資料を取り寄せています（npm と OpenCC）…</source>
        <translation>正在获取资料（npm 与 OpenCC）…</translation>
    </message>
    <message>
        <source>本を組んでいます…</source>
        <translation>正在编排书籍…</translation>
    </message>
    <message>
        <source>本を組んでいます：%1</source>
        <translation>正在编排书籍：%1</translation>
    </message>
    <message>
        <source>索引を書いています…</source>
        <translation>正在写入索引…</translation>
    </message>
    <message>
        <source>既定の本の作成を始めています…</source>
        <translation>正在开始生成默认书籍…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>既定の本を作れませんでした。

%1</source>
        <translation>无法生成默认书籍。

%1</translation>
    </message>
    <message>
        <source>検索の補助ファイルを書いています…</source>
        <translation>正在写入搜索辅助文件…</translation>
    </message>
</context>
<context>
    <name>koten::CPartChart</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 页・%L2 处</translation>
    </message>
</context>
<context>
    <name>koten::CSCrollToolBar</name>
    <message>
        <source>すべて選択</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>上一卷</translation>
    </message>
    <message>
        <source>上の頁</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>次の頁</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>下一卷</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>上一个检索结果</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>下一个检索结果</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>上一个结果页</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>下一个结果页</translation>
    </message>
</context>
<context>
    <name>koten::CStartPage</name>
    <message>
        <source>前回の続きから読む：%1</source>
        <translation>继续上次阅读：%1</translation>
    </message>
    <message>
        <source>収録内容</source>
        <translation>收录内容</translation>
    </message>
    <message>
        <source>部</source>
        <translation>部</translation>
    </message>
    <message>
        <source>書</source>
        <translation>书</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>页</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>使用方法</translation>
    </message>
    <message>
        <source>読む：左の「目録」タブで巻を選ぶと、その巻の最初の頁が開きます。Ctrl+PgDn／Ctrl+PgUp で次・前の頁、Ctrl+Shift+PgDn／Ctrl+Shift+PgUp で次・前の巻へ。</source>
        <translation>阅读：在左侧“目录”标签中选择一卷，即打开该卷的第一页。Ctrl+PgDn／Ctrl+PgUp 转到下一页／上一页，Ctrl+Shift+PgDn／Ctrl+Shift+PgUp 转到下一卷／上一卷。</translation>
    </message>
    <message>
        <source>F3／Alt+F3 で頁の中の次・前の検索語へ、Ctrl+F3／Ctrl+Shift+F3 で次・前の結果の頁へ。</source>
        <translation>F3／Alt+F3 转到本页的下一个／上一个检索词，Ctrl+F3／Ctrl+Shift+F3 转到下一个／上一个结果页。</translation>
    </message>
    <message>
        <source>検索：「検索」タブでキーワードを入力し、Enter を押します。検索範囲は目録で選んだ部・書・巻、または「全体」です。一覧の行を選ぶと、その頁が検索語に印を付けて開きます。</source>
        <translation>检索：在“检索”标签中输入关键词并按 Enter。检索范围是在目录中选择的部、书、卷，或“全书”。选择列表中的一行，即打开该页并标出检索词。</translation>
    </message>
    <message>
        <source>Ctrl+G で書名・巻・頁、または作品の題を指定して移動します（例：唐詩三百首 五言絕句 3、李白 靜夜思）。「一覧」の「この巻の作品一覧」で巻の作品を選べます。</source>
        <translation>Ctrl+G 按书名、卷、页或作品题目跳转（例：唐詩三百首 五言絕句 3、李白 靜夜思）。“一览”菜单的“本卷作品一览”可从本卷作品中选择。</translation>
    </message>
</context>
<context>
    <name>koten::CWorksDlg</name>
    <message>
        <source>作品一覧 %1</source>
        <translation>作品一览 %1</translation>
    </message>
    <message>
        <source>題</source>
        <translation>题目</translation>
    </message>
    <message>
        <source>作者</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>页</translation>
    </message>
    <message>
        <source>題・作者で絞り込み</source>
        <translation>按题目或作者筛选</translation>
    </message>
    <message>
        <source>この巻には題のある作品がありません。</source>
        <translation>本卷没有带题目的作品。</translation>
    </message>
    <message numerus="yes">
        <source>%n 首</source>
        <translation>
            <numerusform>%n 首</numerusform>
        </translation>
    </message>
    <message>
        <source>開く</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
