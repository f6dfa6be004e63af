<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BookCheckWindow</name>
    <message>
        <source>教科書の点検</source>
        <translation>Check textbook</translation>
    </message>
    <message>
        <source>点検しています…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>ページ</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>問題</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>対処</source>
        <translation>What to do</translation>
    </message>
    <message>
        <source>点検し直す</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>直す</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>選んだ問題を直します（変更は先に見せます）</source>
        <translation>Fixes the chosen problem (shows the change first)</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>BookSession</name>
    <message>
        <source>学習の記録のページを今の学習者の記録に向けられません。
</source>
        <translation>The learning record pages cannot be pointed at the current learner&apos;s record.
</translation>
    </message>
</context>
<context>
    <name>ClassRecordsWindow</name>
    <message>
        <source>クラスの記録</source>
        <translation>Class records</translation>
    </message>
    <message>
        <source>印刷…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>表を印刷します（プリンターがなければ PDF に保存します）</source>
        <translation>Prints the table (saves it as a PDF when there is no printer)</translation>
    </message>
    <message>
        <source>CSVに書き出す…</source>
        <translation>Export as CSV…</translation>
    </message>
    <message>
        <source>表をCSVファイルに保存します（表計算ソフトで開けます）</source>
        <translation>Saves the table as a CSV file (spreadsheets open it)</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FileToolWindow</name>
    <message>
        <source>ファイルツール</source>
        <translation>File tool</translation>
    </message>
    <message>
        <source>ゴミ箱へ捨てる</source>
        <translation>Move to the trash</translation>
    </message>
    <message>
        <source>ファイルの削除</source>
        <translation>Delete files</translation>
    </message>
    <message>
        <source>フォルダPACKへコピー</source>
        <translation>Copy to the PACK folder</translation>
    </message>
    <message>
        <source>書庫へコピー</source>
        <translation>Copy to the archive</translation>
    </message>
    <message>
        <source>片付けを止めて戻る</source>
        <translation>Stop tidying and go back</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>連番で変換</source>
        <translation>Number in sequence</translation>
    </message>
    <message>
        <source>画像ファイル名変換</source>
        <translation>Rename picture files</translation>
    </message>
    <message>
        <source>変換後のファイル名</source>
        <translation>New file name</translation>
    </message>
</context>
<context>
    <name>LearnerNameDialog</name>
    <message>
        <source>名前の入力</source>
        <translation>Enter your name</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>名前.txtを記憶</source>
        <translation>Remember name.txt</translation>
    </message>
    <message>
        <source>名前登録</source>
        <translation>Register name</translation>
    </message>
    <message>
        <source>記憶しないで終える</source>
        <translation>Close without remembering</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>全角文字かアルファベット≪ /\*&lt;&gt;スペースは除く ≫</source>
        <translation>Letters or Japanese characters (no / \ * &lt; &gt; or spaces)</translation>
    </message>
</context>
<context>
    <name>LessonServerWindow</name>
    <message>
        <source>授業配信</source>
        <translation>Serve the lesson</translation>
    </message>
    <message>
        <source>配信の状態</source>
        <translation>Serving state</translation>
    </message>
    <message>
        <source>授業配信を始めています…</source>
        <translation>Starting to serve the lesson…</translation>
    </message>
    <message>
        <source>アドレスのQRコード</source>
        <translation>QR code of the address</translation>
    </message>
    <message>
        <source>生徒の端末のブラウザーで開くアドレス</source>
        <translation>Address to open in the pupils&apos; browsers</translation>
    </message>
    <message>
        <source>生徒が開くアドレス</source>
        <translation>Address the pupils open</translation>
    </message>
    <message>
        <source>選んだアドレスがQRコードになります</source>
        <translation>The chosen address is shown as the QR code</translation>
    </message>
    <message>
        <source>クラスコード</source>
        <translation>Class code</translation>
    </message>
    <message>
        <source>配信する教科書</source>
        <translation>Textbook served</translation>
    </message>
    <message>
        <source>もう一度配信する</source>
        <translation>Serve again</translation>
    </message>
    <message>
        <source>サーバーを起動し直します。クラスコードは新しくなります</source>
        <translation>Starts the server again, with a new class code</translation>
    </message>
    <message>
        <source>配信を終える</source>
        <translation>End the lesson</translation>
    </message>
    <message>
        <source>サーバーを止めます。生徒の端末からは開けなくなります</source>
        <translation>Stops the server; the pupils&apos; devices can no longer open the textbook</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>配信を終えてウィンドウを閉じます</source>
        <translation>Ends the lesson and closes the window</translation>
    </message>
</context>
<context>
    <name>PageEditorWindow</name>
    <message>
        <source>Norvixエディター</source>
        <translation>Norvix editor</translation>
    </message>
    <message>
        <source>タイトル上</source>
        <translation>Title, line 1</translation>
    </message>
    <message>
        <source>ボタンの名前</source>
        <translation>The tag&apos;s name</translation>
    </message>
    <message>
        <source>(LOOKでチェック)</source>
        <translation>(LOOK searches it)</translation>
    </message>
    <message>
        <source>タイトル下</source>
        <translation>Title, line 2</translation>
    </message>
    <message>
        <source>#2行目（LOOKで検索されない）</source>
        <translation>Second line after # (LOOK does not search it)</translation>
    </message>
    <message>
        <source>タイトルのヘルプ</source>
        <translation>Title help</translation>
    </message>
    <message>
        <source>左</source>
        <translation>L</translation>
    </message>
    <message>
        <source>中</source>
        <translation>C</translation>
    </message>
    <message>
        <source>右</source>
        <translation>R</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>Pic</translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation>Insert a picture</translation>
    </message>
    <message>
        <source>DblClickで起動</source>
        <translation>Double-click to start</translation>
    </message>
    <message>
        <source>MW作品の読み込み</source>
        <translation>Insert a MicroWorlds project</translation>
    </message>
    <message>
        <source>※ コメントは，ページに表示されないが検索される。</source>
        <translation>Comments are hidden on the page but searched.</translation>
    </message>
    <message>
        <source>NOTFIND を書くとページ全体が検索されない。</source>
        <translation>NOTFIND keeps the whole page out of searches.</translation>
    </message>
    <message>
        <source>ボタン保存</source>
        <translation>Save quiz</translation>
    </message>
    <message>
        <source>スクリプトを追加保存して終了</source>
        <translation>Save with the quiz script and close</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存して終了</source>
        <translation>Save and close</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存しないで終了</source>
        <translation>Close without saving</translation>
    </message>
</context>
<context>
    <name>PlayerWindow</name>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>最初へ</source>
        <translation>To start</translation>
    </message>
</context>
<context>
    <name>ReadingPanel</name>
    <message>
        <source>読みやすく</source>
        <translation>Easy reading</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>ページのまま</source>
        <translation>The page&apos;s own</translation>
    </message>
    <message>
        <source>白黒反転（黒の地に白い文字）</source>
        <translation>Reversed (white text on black)</translation>
    </message>
    <message>
        <source>黄色背景（クリーム色の地に黒い文字）</source>
        <translation>Yellow background (black text on cream)</translation>
    </message>
    <message>
        <source>青背景（水色の地に紺色の文字）</source>
        <translation>Blue background (navy text on light blue)</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>大きさ(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>文字の大きさ</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>文字だけを大きくして、ページを折り返します（絵の大きさは変わりません）</source>
        <translation>Enlarges the text only and reflows the page (pictures keep their size)</translation>
    </message>
    <message>
        <source>行の間(&amp;L)</source>
        <translation>&amp;Line spacing</translation>
    </message>
    <message>
        <source>行の間</source>
        <translation>Line spacing</translation>
    </message>
    <message>
        <source>書体(&amp;F)</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>書体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>読み上げ</source>
        <translation>Read aloud</translation>
    </message>
    <message>
        <source>読み上げ(&amp;R)</source>
        <translation>&amp;Read aloud</translation>
    </message>
    <message>
        <source>ページ（選んだ文があればその文）を読み上げます</source>
        <translation>Reads the page aloud (or the selected text, if any)</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>読み上げを止めておきます</source>
        <translation>Pauses reading aloud</translation>
    </message>
    <message>
        <source>再開</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>止めたところから読み上げます</source>
        <translation>Goes on reading from where it paused</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>読み上げを終えます</source>
        <translation>Ends reading aloud</translation>
    </message>
    <message>
        <source>速さ</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>読み上げの速さ</source>
        <translation>Reading speed</translation>
    </message>
    <message>
        <source>ふりがな</source>
        <translation>Furigana</translation>
    </message>
    <message>
        <source>漢字にふりがなをつける(&amp;G)</source>
        <translation>Show furi&amp;gana over kanji</translation>
    </message>
    <message>
        <source>漢字にふりがなをつける</source>
        <translation>Show furigana over kanji</translation>
    </message>
    <message>
        <source>学年</source>
        <translation>School year</translation>
    </message>
    <message>
        <source>ふりがなの学年</source>
        <translation>Furigana school year</translation>
    </message>
    <message>
        <source>この学年までに習う漢字にはふりがなをつけません</source>
        <translation>Kanji taught up to this school year get no furigana</translation>
    </message>
</context>
<context>
    <name>RecorderWindow</name>
    <message>
        <source>録音</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>マイクの音の大きさ</source>
        <translation>Microphone level</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>停止して保存</source>
        <translation>Stop and save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ここに検索用語を書き込む</source>
        <translation>Type the words to search for here</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>ページのテキストを検索</source>
        <translation>Search the text of the pages</translation>
    </message>
    <message>
        <source>見出しを検索</source>
        <translation>Search the headings</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>検索結果を取り消す</source>
        <translation>Clear the search results</translation>
    </message>
    <message>
        <source>タグ</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>検索結果で新しい見出し作成</source>
        <translation>Make new tags from the search results</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>既定に戻す</source>
        <translation>Restore defaults</translation>
    </message>
</context>
<context>
    <name>TagMoveWindow</name>
    <message>
        <source>ボタンの移動</source>
        <translation>Move tags</translation>
    </message>
    <message>
        <source>移動して終える</source>
        <translation>Move and close</translation>
    </message>
    <message>
        <source>&#x3000;移 動&#x3000;</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>移動しないで終える</source>
        <translation>Close without moving</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>norvix::app</name>
    <message>
        <source>教科書の点検</source>
        <translation>Check textbook</translation>
    </message>
    <message>
        <source>前のリンクへ戻る</source>
        <translation>Back to the previous link</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>後のリンクへ進む</source>
        <translation>Forward to the next link</translation>
    </message>
    <message>
        <source>IExplorerによる表示</source>
        <translation>Show in the web browser</translation>
    </message>
    <message>
        <source>ページをクリックで拡大</source>
        <translation>Click the page to zoom in</translation>
    </message>
    <message>
        <source>白紙作成</source>
        <translation>New</translation>
    </message>
    <message>
        <source>フォルダに白紙のページを追加</source>
        <translation>Add a blank page to the folder</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>作品フォルダ</source>
        <translation>Works folder</translation>
    </message>
    <message>
        <source>ゴミ消</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>リンク切れの画像を削除</source>
        <translation>Remove pictures no page uses</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>左クリックで見えてる画面だけ印刷/右クリックでクリップボードへ転送</source>
        <translation>Left-click: print what is on screen / right-click: copy it to the clipboard</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>見てる画面に名前をつけて保存</source>
        <translation>Save the page shown under a new name</translation>
    </message>
    <message>
        <source>合体</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>チェックのついたページを合体する</source>
        <translation>Merge the ticked pages into one</translation>
    </message>
    <message>
        <source>保庫</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>書庫へコピー</source>
        <translation>Copy to the archive</translation>
    </message>
    <message>
        <source>書庫</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>書庫に入れたページを見る</source>
        <translation>Show the pages in the archive</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>フォルダを左クリックでページの検索/右クリックで検索のページ</source>
        <translation>Left-click: search the pages of the folder / right-click: the search page</translation>
    </message>
    <message>
        <source>左：見出しにある語にリンク/右：リンク解除</source>
        <translation>Left: link words found in headings / right: remove the links</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>このフォルダの解説</source>
        <translation>This folder&apos;s help page</translation>
    </message>
    <message>
        <source>左：HOMEから読み直し/右：再表示</source>
        <translation>Left: reload from HOME / right: show again</translation>
    </message>
    <message>
        <source>ページごとに録音</source>
        <translation>Record for this page</translation>
    </message>
    <message>
        <source>録音した音の再生</source>
        <translation>Play the recording</translation>
    </message>
    <message>
        <source>MWEXの起動</source>
        <translation>Start MicroWorlds EX</translation>
    </message>
    <message>
        <source>名前の入力</source>
        <translation>Enter your name</translation>
    </message>
    <message>
        <source>ファイルだけを取り込めます（ウェブのアドレスや文字は取り込めません）。</source>
        <translation>Only files can be imported (not web addresses or text).</translation>
    </message>
    <message>
        <source>クリップボードに貼り付けられるファイルや画像がありません。ファイルマネージャーでファイルをコピーしてから貼り付けてください。</source>
        <translation>The clipboard holds no files or pictures to paste. Copy the files in the file manager first, then paste.</translation>
    </message>
    <message>
        <source>ほかのファイルを取り込んでいます。終わってからもう一度どうぞ。</source>
        <translation>Other files are being imported. Please try again when that has finished.</translation>
    </message>
    <message>
        <source>ファイルを取り込んでいます…</source>
        <translation>Importing files…</translation>
    </message>
    <message>
        <source>取り込みを中止しました。この取り込みでコピーしたファイルとページは消しました。</source>
        <translation>Import stopped. The files and pages it had made were removed.</translation>
    </message>
    <message>
        <source>取り込みを中止しましたが、次のファイルを消せませんでした。
%1</source>
        <translation>Import stopped, but these files could not be removed:
%1</translation>
    </message>
    <message>
        <source>取り込めなかったファイルがあります。
%1

取り込んだファイル: %2</source>
        <translation>Some files could not be imported.
%1

Imported: %2</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>次のものは、ページを作らずにこのフォルダへコピーしました。
%1</source>
        <translation>These were copied into this folder without making pages:
%1</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあったので、次の名前でコピーしました。
%1</source>
        <translation>Files of the same name were already there, so these were copied under new names:
%1</translation>
    </message>
    <message>
        <source>新しい教科書「%1」を始めるためのファイルを、%2 に作りました。

教科書のフォルダ: %1
起動用のファイル: %3
デスクトップの項目: %4（アイコン: %5）</source>
        <translation>The files for a new textbook &quot;%1&quot; were made in %2.

Textbook folder: %1
Launcher: %3
Desktop entry: %4 (icon: %5)</translation>
    </message>
    <message>
        <source>

一緒に渡されたほかのファイル（%1 個）は取り込んでいません。</source>
        <translation>

The other files handed over with it (%1) were not imported.</translation>
    </message>
    <message>
        <source>

デスクトップのアプリケーションの一覧にも「%1」を加えますか。</source>
        <translation>

Add &quot;%1&quot; to the desktop&apos;s list of applications too?</translation>
    </message>
    <message>
        <source>アプリケーションの一覧に「%1」を加えました。
%2</source>
        <translation>&quot;%1&quot; was added to the list of applications.
%2</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>中止しています。ここまでにしたことを元に戻しています…</source>
        <translation>Stopping. Undoing what was done so far…</translation>
    </message>
    <message>
        <source>
%1 / %2 ファイル</source>
        <translation>
%1 of %2 files</translation>
    </message>
    <message>
        <source>&#x3000;%1 / %2</source>
        <translation>  %1 of %2</translation>
    </message>
    <message>
        <source>%1: 起動用のファイルを作ったので、取り込みませんでした。</source>
        <translation>%1: a launcher was made for it, so it was not imported.</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあったので、別の名前でコピーしました: </source>
        <translation>A file of the same name was there, so it was copied under another name: </translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>ページを調べています…</source>
        <translation>Reading the pages…</translation>
    </message>
    <message>
        <source>ファイルを変えています…</source>
        <translation>Changing the files…</translation>
    </message>
    <message>
        <source>中止しました。ファイルは元のままです。</source>
        <translation>Stopped. The files are as they were.</translation>
    </message>
    <message>
        <source>ゴミ箱がないため、何も削除しませんでした</source>
        <translation>There is no trash, so nothing was deleted</translation>
    </message>
    <message>
        <source>書庫（PACK)へコピー</source>
        <translation>Copy to the archive (PACK)</translation>
    </message>
    <message>
        <source>ファイルを削除</source>
        <translation>Delete files</translation>
    </message>
    <message>
        <source>ファイルが選ばれていないため、何もしませんでした</source>
        <translation>No file was chosen, so nothing was done</translation>
    </message>
    <message>
        <source>不用なファイルが見つかりません。</source>
        <translation>No unused files were found.</translation>
    </message>
    <message>
        <source>リンク切れファイルの削除</source>
        <translation>Remove files no page uses</translation>
    </message>
    <message>
        <source>タグの表示順を変えます。</source>
        <translation>This changes the order of the tags.</translation>
    </message>
    <message>
        <source>ファイル名を書き換えていいですか</source>
        <translation>Rename the files?</translation>
    </message>
    <message>
        <source>元に戻しています…</source>
        <translation>Undoing…</translation>
    </message>
    <message>
        <source>元に戻しました: </source>
        <translation>Undone: </translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>クラスの記録…</source>
        <translation>Class records…</translation>
    </message>
    <message>
        <source>クリックすると閉じます</source>
        <translation>Click to close</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Web ページ (*.htm *.html)</source>
        <translation>Web pages (*.htm *.html)</translation>
    </message>
    <message>
        <source>ページを保存できませんでした。
</source>
        <translation>The page could not be saved.
</translation>
    </message>
    <message>
        <source>ページの拡大率を覚えられませんでした。
</source>
        <translation>The page&apos;s zoom could not be stored.
</translation>
    </message>
    <message>
        <source>ページの絵をクリップボードにコピーしました。ほかのプログラムに貼り付けられます。</source>
        <translation>A picture of the page is on the clipboard. You can paste it into other programs.</translation>
    </message>
    <message>
        <source>前の印刷が終わるまでお待ちください。</source>
        <translation>Please wait until the previous print job has finished.</translation>
    </message>
    <message>
        <source>このフォルダには解説のページ（%1）がありません。ヘルプのアドレスも決められていないため、開くページがありません。「設定」で「ヘルプのアドレス」を入れると、このボタンでそのページが開きます。</source>
        <translation>This folder has no help page (%1), and no help address is set, so there is nothing to open. Enter a &quot;Help address&quot; in &quot;Settings&quot; and this button opens that page.</translation>
    </message>
    <message>
        <source>ヘルプのページを開けません。
</source>
        <translation>The help page cannot be opened.
</translation>
    </message>
    <message>
        <source>しばらく，お待ちください。</source>
        <translation>Please wait…</translation>
    </message>
    <message>
        <source>テキストエディター</source>
        <translation>Text editor</translation>
    </message>
    <message>
        <source>お絵かきソフト</source>
        <translation>Paint program</translation>
    </message>
    <message>
        <source>録音ソフト</source>
        <translation>Sound recorder</translation>
    </message>
    <message>
        <source>Windows プログラムの実行</source>
        <translation>Windows program runner</translation>
    </message>
    <message>
        <source>ヘルプのアドレス</source>
        <translation>Help address</translation>
    </message>
    <message>
        <source>新しいフォルダのヘルプ</source>
        <translation>Help page for a new folder</translation>
    </message>
    <message>
        <source>プラグインのページ</source>
        <translation>Plug-in page</translation>
    </message>
    <message>
        <source>ウェブ検索（%1 が検索語）</source>
        <translation>Web search (%1 stands for the words)</translation>
    </message>
    <message>
        <source>ダウンロードの名乗り</source>
        <translation>Download agent name</translation>
    </message>
    <message>
        <source>窓の倍率</source>
        <translation>Window scale</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れているため、その行を使わずにいます（%1）。</source>
        <translation>Part of the settings file is damaged, so those lines are not used (%1).</translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れています（%1）。
読める設定とこの画面の設定で書き直しますか？（元のファイルは %2 として残します）</source>
        <translation>Part of the settings file is damaged (%1).
Rewrite it with the readable settings and those in this window? (The old file is kept as %2.)</translation>
    </message>
    <message>
        <source>（なし：ヘルプボタンは案内だけ）</source>
        <translation>(none: the help button only explains)</translation>
    </message>
    <message>
        <source>（自動）</source>
        <translation>(automatic)</translation>
    </message>
    <message>
        <source>ファイルを選ぶ</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>環境変数 %1 が優先: %2</source>
        <translation>The environment variable %1 wins: %2</translation>
    </message>
    <message>
        <source>設定を保存できません。
%1</source>
        <translation>The settings cannot be saved.
%1</translation>
    </message>
    <message>
        <source>はじめ</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>一番上のボタンに戻る</source>
        <translation>Back to the top tag</translation>
    </message>
    <message>
        <source>タグを大きく</source>
        <translation>Wider tags</translation>
    </message>
    <message>
        <source>タグを小さく</source>
        <translation>Narrower tags</translation>
    </message>
    <message>
        <source>%1。よろしいですか</source>
        <translation>%1. Go ahead?</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>デスクトップの言語に合わせる</source>
        <translation>Follow the desktop&apos;s language</translation>
    </message>
    <message>
        <source>次に起動したときから変わります</source>
        <translation>Takes effect the next time Norvix starts</translation>
    </message>
    <message>
        <source>終</source>
        <translation>End</translation>
    </message>
    <message>
        <source>読み上げの声（Open JTalk の .htsvoice）</source>
        <translation>Reading voice (Open JTalk .htsvoice)</translation>
    </message>
    <message>
        <source>授業配信…</source>
        <translation>Serve the lesson…</translation>
    </message>
</context>
<context>
    <name>norvix::app::CoverPane</name>
    <message>
        <source>学習者 %1</source>
        <translation>Learner %1</translation>
    </message>
</context>
<context>
    <name>norvix::app::MainWindow</name>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>名前の入力…</source>
        <translation>Enter name…</translation>
    </message>
    <message>
        <source>Norvixを終了してもいいですか</source>
        <translation>Quit Norvix?</translation>
    </message>
    <message>
        <source>
ページを表示できません。</source>
        <translation>
The page cannot be shown.</translation>
    </message>
    <message>
        <source>フォルダを開けません（ファイルマネージャーが見つかりません）。
</source>
        <translation>The folder cannot be opened (no file manager was found).
</translation>
    </message>
    <message>
        <source>「%1」はプログラムなので、リンクからは開きません。
%2</source>
        <translation>&quot;%1&quot; is a program, so a link does not open it.
%2</translation>
    </message>
    <message>
        <source>「%1」を開けません（この種類のファイルを開くプログラムが見つかりません）。
%2</source>
        <translation>&quot;%1&quot; cannot be opened (no program found that opens this kind of file).
%2</translation>
    </message>
    <message>
        <source>ページのソースを開けません（テキストエディターが見つかりません）。
</source>
        <translation>The page&apos;s source cannot be opened (no text editor found).
</translation>
    </message>
    <message>
        <source>ツールを起動できません。
</source>
        <translation>The tool cannot be started.
</translation>
    </message>
    <message>
        <source>このページには、ほかのページのタイトルと同じ語がないため、リンクを作りませんでした。</source>
        <translation>No links were made: this page has no words that are the title of another page.</translation>
    </message>
</context>
<context>
    <name>norvix::app::MainWindowMedia</name>
    <message>
        <source>このページ %1 と、同じフォルダのページ %2 は、同じ録音 %3 を使っています。%4してもいいですか</source>
        <translation>This page %1 and the pages %2 in the same folder use the same recording %3. %4 it anyway?</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between names in a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>録音</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>録音した音の再生</source>
        <translation>Play the recording</translation>
    </message>
</context>
<context>
    <name>norvix::app::MessageBar</name>
    <message>
        <source>お知らせ</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>norvix::app::PagePane</name>
    <message>
        <source>読みやすく</source>
        <translation>Easy reading</translation>
    </message>
</context>
<context>
    <name>norvix::app::ReadingAids</name>
    <message>
        <source>読みやすさの選び方を覚えられませんでした。
%1</source>
        <translation>Could not remember the reading choices.
%1</translation>
    </message>
    <message>
        <source>色・文字の大きさ・読み上げ・ふりがな（%1）</source>
        <translation>Colours, text size, read aloud, furigana (%1)</translation>
    </message>
</context>
<context>
    <name>norvix::app::TagColumn</name>
    <message>
        <source>タグの幅の切り替え</source>
        <translation>Switch the tag width</translation>
    </message>
</context>
<context>
    <name>norvix::authoring</name>
    <message>
        <source>作品ファイルを読み込めません: %1</source>
        <translation>Cannot read the project file: %1</translation>
    </message>
    <message>
        <source>マイクロワールドの作品ファイルではありません: %1</source>
        <translation>Not a MicroWorlds project file: %1</translation>
    </message>
    <message>
        <source>作品ファイルをコピーできません: %1
%2</source>
        <translation>Cannot copy the project file: %1
%2</translation>
    </message>
    <message>
        <source>白紙作成</source>
        <translation>New</translation>
    </message>
    <message>
        <source>HTML (*.htm*);;全部 (*)</source>
        <translation>HTML (*.htm*);;All files (*)</translation>
    </message>
    <message>
        <source>白紙のページを保存できませんでした。
%1</source>
        <translation>The blank page could not be saved.
%1</translation>
    </message>
    <message>
        <source>合体するタグがありません。
合体するタグを右クリックしてチェック入りタグを作ってください。</source>
        <translation>There are no tags to merge.
Right-click the tags to merge and tick them first.</translation>
    </message>
    <message>
        <source>読み込めないページは合体しませんでした: %1</source>
        <translation>Pages that could not be read were left out of the merge: %1</translation>
    </message>
    <message>
        <source>まとめのページを保存できませんでした。
%1</source>
        <translation>The merged page could not be saved.
%1</translation>
    </message>
    <message>
        <source>このページには文字コードを読み取れない部分があります。書き直すとその部分が失われるため、変更しません: %1</source>
        <translation>Part of this page cannot be decoded. Rewriting it would lose that part, so it is left unchanged: %1</translation>
    </message>
    <message>
        <source>このページは開いた後にほかの場所で変更されました。
%1
変更日時: %2</source>
        <translation>This page was changed elsewhere after it was opened.
%1
Changed: %2</translation>
    </message>
    <message>
        <source>
変更した人: %1</source>
        <translation>
Changed by: %1</translation>
    </message>
    <message>
        <source>

上書きして保存しますか？</source>
        <translation>

Save over it?</translation>
    </message>
    <message>
        <source>保存すると別の文字コードのページとして読まれるため、保存しません。元のファイルはそのままです: %1</source>
        <translation>Saved, the page would be read in another encoding, so it was not saved. The file is as it was: %1</translation>
    </message>
    <message>
        <source>ページを保存できませんでした。元のファイルはそのままです。
%1</source>
        <translation>The page could not be saved. The file is as it was.
%1</translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation>Insert a picture</translation>
    </message>
    <message>
        <source>画像ファイル (*.jpg *.jpeg *.bmp);;JPEG画像ファイル (*.jpg *.jpeg);;BMP画像ファイル (*.bmp)</source>
        <translation>Pictures (*.jpg *.jpeg *.bmp);;JPEG pictures (*.jpg *.jpeg);;BMP pictures (*.bmp)</translation>
    </message>
    <message>
        <source>MW作品の読み込み</source>
        <translation>Insert a MicroWorlds project</translation>
    </message>
    <message>
        <source>マイクロワールド作品 (*.mwx *.mw2);;マイクロワールドEX (*.mwx);;マイクロワールドPro (*.mw2)</source>
        <translation>MicroWorlds projects (*.mwx *.mw2);;MicroWorlds EX (*.mwx);;MicroWorlds Pro (*.mw2)</translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存しない</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像を読み込めません: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>画像をコピーできません: %1
%2</source>
        <translation>Cannot copy the picture: %1
%2</translation>
    </message>
</context>
<context>
    <name>norvix::browser</name>
    <message>
        <source>ページを表示するブラウザーのプロセスが異常終了しました（コード %1）。</source>
        <translation>The browser process showing the page ended abnormally (code %1).</translation>
    </message>
    <message>
        <source>ブラウザーの補助プログラム %1 が見つかりません。</source>
        <translation>The browser&apos;s helper program %1 is missing.</translation>
    </message>
    <message>
        <source>ブラウザーの補助プログラム QtWebEngineProcess が見つかりません（%1）。Qt WebEngine を入れ直してください。</source>
        <translation>The browser&apos;s helper program QtWebEngineProcess is missing (%1). Please reinstall Qt WebEngine.</translation>
    </message>
</context>
<context>
    <name>norvix::commands</name>
    <message>
        <source>学習者</source>
        <translation>Learner</translation>
    </message>
    <message>
        <source>読み込めません: </source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>CSVに書き出す</source>
        <translation>Export as CSV</translation>
    </message>
    <message>
        <source>/クラスの記録.csv</source>
        <translation>/class records.csv</translation>
    </message>
    <message>
        <source>CSVを保存できませんでした。
</source>
        <translation>The CSV file could not be saved.
</translation>
    </message>
    <message>
        <source>「%1」は整数ではありません</source>
        <translation>&quot;%1&quot; is not a whole number</translation>
    </message>
    <message>
        <source>ダウンロードを中止しました。ファイルは書き込んでいません。
%1</source>
        <translation>Download stopped. Nothing was written.
%1</translation>
    </message>
    <message>
        <source>ダウンロードできませんでした。
%1
%2</source>
        <translation>The download failed.
%1
%2</translation>
    </message>
    <message>
        <source>ダウンロードできませんでした（HTTP %1）。
%2</source>
        <translation>The download failed (HTTP %1).
%2</translation>
    </message>
    <message>
        <source>ダウンロードが途中で切れました。ファイルは書き込んでいません。
%1</source>
        <translation>The download broke off. Nothing was written.
%1</translation>
    </message>
    <message>
        <source>プログラムが見つかりません。
</source>
        <translation>The program cannot be found.
</translation>
    </message>
    <message>
        <source>Windows のプログラムを動かせません（wine がないか、NORVIX_WINDOWS_RUNNER が設定されていません）。
</source>
        <translation>Windows programs cannot run here (wine is missing and NORVIX_WINDOWS_RUNNER is not set).
</translation>
    </message>
    <message>
        <source>ファイルのコマンドではありません: </source>
        <translation>Not a file command: </translation>
    </message>
    <message>
        <source>録音はこの環境ではまだ使えません。
</source>
        <translation>Recording is not available on this system yet.
</translation>
    </message>
    <message>
        <source>絵を描くプログラムを起動できません。
</source>
        <translation>The paint program cannot be started.
</translation>
    </message>
    <message>
        <source>絵を描くプログラムが見つかりません（設定の NORVIX_PAINT で選べます）。
</source>
        <translation>No paint program was found (choose one with NORVIX_PAINT in the settings).
</translation>
    </message>
    <message>
        <source>フォルダがありません。
</source>
        <translation>The folder does not exist.
</translation>
    </message>
    <message>
        <source>フォルダを開けません（ファイルマネージャーが見つかりません）。
</source>
        <translation>The folder cannot be opened (no file manager was found).
</translation>
    </message>
    <message>
        <source>ダウンロードしています…
%1</source>
        <translation>Downloading…
%1</translation>
    </message>
    <message>
        <source>コピーするファイルがありません。
</source>
        <translation>There is no file to copy.
</translation>
    </message>
    <message>
        <source>コピーしています…
%1</source>
        <translation>Copying…
%1</translation>
    </message>
    <message>
        <source>プログラムを起動できません。
</source>
        <translation>The program cannot be started.
</translation>
    </message>
    <message>
        <source>マイクロワールドEXを起動できません。
</source>
        <translation>MicroWorlds EX cannot be started.
</translation>
    </message>
    <message>
        <source>表示しているページがありません。</source>
        <translation>No page is shown.</translation>
    </message>
    <message>
        <source>Web ブラウザーを起動できません。
</source>
        <translation>The web browser cannot be started.
</translation>
    </message>
    <message>
        <source>このページが次の場所にファイルを書き込もうとしています…

</source>
        <translation>This page wants to write a file here:

</translation>
    </message>
    <message>
        <source>
（リンク %1 の先）</source>
        <translation>
(where the link %1 leads)</translation>
    </message>
    <message>
        <source>

コピー元: </source>
        <translation>

Copied from: </translation>
    </message>
    <message>
        <source>

書き込んでもよろしいですか？</source>
        <translation>

Allow it to write the file?</translation>
    </message>
    <message>
        <source>書き込みを取りやめました。
</source>
        <translation>Nothing was written.
</translation>
    </message>
    <message>
        <source>
名前は学習記録のファイル名になります。ファイル名に使えない &apos; * ? &quot; | / \ &lt; &gt; は「_」に置き換えられます。
スペースを入れると、最初のスペースの前までが名前になります。空のときは「Norvix」になります。</source>
        <translation>
The name becomes the file name of the learning record. Characters a file name cannot hold (&apos; * ? &quot; | / \ &lt; &gt;) become &quot;_&quot;.
With a space, the name ends before the first space. An empty name becomes &quot;Norvix&quot;.</translation>
    </message>
    <message>
        <source>学習記録を保存できませんでした。
</source>
        <translation>The learning record could not be saved.
</translation>
    </message>
    <message>
        <source>学習記録を削除できません: %1</source>
        <translation>Cannot delete the learning record: %1</translation>
    </message>
    <message>
        <source>学習記録を読み込めません: %1
%2</source>
        <translation>Cannot read the learning record: %1
%2</translation>
    </message>
    <message>
        <source>学習記録の場所が history フォルダの外です: %1</source>
        <translation>The learning record lies outside the history folder: %1</translation>
    </message>
    <message>
        <source>記録ファイルの場所が教科書フォルダの外です: %1</source>
        <translation>The record file lies outside the textbook folder: %1</translation>
    </message>
    <message>
        <source>一番上のタグへ</source>
        <translation>To the top tags</translation>
    </message>
    <message>
        <source>一番上のタグに戻る</source>
        <translation>Back to the top tags</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>[階層%1] に戻る</source>
        <translation>Back to [level %1]</translation>
    </message>
    <message>
        <source>%1 Byte 完了しました。</source>
        <translation>%1 bytes done.</translation>
    </message>
    <message>
        <source>%1を起動中!!</source>
        <translation>Starting %1…</translation>
    </message>
    <message>
        <source>マイクロワールドEXの %1 を起動中!!</source>
        <translation>Starting %1 in MicroWorlds EX…</translation>
    </message>
</context>
<context>
    <name>norvix::commands::LessonServer</name>
    <message>
        <source>授業配信のサーバーが %1 秒たっても始まりません。</source>
        <translation>The lesson server has not started after %1 seconds.</translation>
    </message>
    <message>
        <source>授業配信のサーバーが異常終了しました。</source>
        <translation>The lesson server ended abnormally.</translation>
    </message>
    <message>
        <source>授業配信のサーバーが終了しました（終了コード %1）。</source>
        <translation>The lesson server ended (exit code %1).</translation>
    </message>
    <message>
        <source>授業配信のプログラム「%1」を起動できません: %2</source>
        <translation>Cannot start the lesson server program &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>norvix::commands::LessonServerWindow</name>
    <message>
        <source>配信を終えています…</source>
        <translation>Ending the lesson…</translation>
    </message>
    <message>
        <source>授業配信を始めています…</source>
        <translation>Starting to serve the lesson…</translation>
    </message>
    <message>
        <source>生徒の端末のブラウザーでアドレスを開くか、QRコードを読み取って、クラスコードと名前を入力してもらいます。</source>
        <translation>Pupils open the address in their browsers or scan the QR code, then enter the class code and their name.</translation>
    </message>
    <message>
        <source>授業配信ができません。
%1</source>
        <translation>The lesson cannot be served.
%1</translation>
    </message>
    <message>
        <source>配信を終えました。</source>
        <translation>The lesson has ended.</translation>
    </message>
</context>
<context>
    <name>norvix::housekeeping</name>
    <message>
        <source>（元に戻しました）</source>
        <translation> (undone)</translation>
    </message>
    <message>
        <source>ページは点検のあとで変わっています: %1</source>
        <translation>The page has changed since the check: %1</translation>
    </message>
    <message>
        <source>%1: %2（%3）</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>点検しています…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>フォルダを読めません: %1</source>
        <translation>Cannot read the folder: %1</translation>
    </message>
    <message>
        <source>%1 ページ: エラー %2、警告 %3、情報 %4</source>
        <translation>%1 pages: %2 errors, %3 warnings, %4 information</translation>
    </message>
    <message>
        <source>書庫（PACK）: エラー %1、警告 %2、情報 %3（教科書の数には入りません）</source>
        <translation>Archive (PACK): %1 errors, %2 warnings, %3 information (not counted with the textbook)</translation>
    </message>
    <message>
        <source>%1 をこのように直します。</source>
        <translation>This fix changes %1 as follows.</translation>
    </message>
    <message>
        <source>前:
%1

後:
%2</source>
        <translation>Before:
%1

After:
%2</translation>
    </message>
    <message>
        <source>直す</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>直せませんでした。
</source>
        <translation>The fix failed.
</translation>
    </message>
    <message>
        <source>中を読めないフォルダがあるため、取りやめました（そこのページが使うファイルが分かりません）: %1（%2）</source>
        <translation>Stopped: a folder cannot be listed, so the files its pages use are unknown: %1 (%2)</translation>
    </message>
    <message>
        <source>読めないページがあるため、使われていないファイルを決められません: %1</source>
        <translation>A page cannot be read, so the unused files cannot be told: %1</translation>
    </message>
    <message>
        <source>%1 ファイルをゴミ箱へ移しました</source>
        <translation>Files moved to the trash: %1</translation>
    </message>
    <message>
        <source>%1 ファイルを削除しました</source>
        <translation>Files deleted: %1</translation>
    </message>
    <message>
        <source>%1 ファイルをゴミ箱へ移し、%2 ファイルを削除しました</source>
        <translation>Files moved to the trash: %1; deleted: %2</translation>
    </message>
    <message>
        <source>%1 ファイルを書庫（PACK）へコピーしました</source>
        <translation>Files copied to the archive (PACK): %1</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあります: %1</source>
        <translation>A file of that name already exists: %1</translation>
    </message>
    <message>
        <source>名前を変えられません: %1</source>
        <translation>Cannot rename: %1</translation>
    </message>
    <message>
        <source>ファイルが変わっています: %1</source>
        <translation>The file has changed: %1</translation>
    </message>
    <message>
        <source>

元に戻せませんでした: </source>
        <translation>

Could not undo: </translation>
    </message>
    <message>
        <source>
まだ元に戻っていないもの:
</source>
        <translation>
Not undone yet:
</translation>
    </message>
    <message>
        <source>
次に起動したときに、もう一度元に戻します。</source>
        <translation>
Norvix tries again to undo it at the next start.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>フォルダに書き込めません: %1</source>
        <translation>Cannot write to the folder: %1</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>前回の変更がまだ元に戻っていないため、何も変えませんでした（次に起動したときに元に戻します）: %1</source>
        <translation>The last change is not undone yet, so nothing was changed (it is undone at the next start): %1</translation>
    </message>
    <message>
        <source>（変更の記録を書けないため、何も変えませんでした）</source>
        <translation> (the change journal cannot be written, so nothing was changed)</translation>
    </message>
    <message>
        <source>ファイルを変えられません: %1</source>
        <translation>Cannot change the file: %1</translation>
    </message>
    <message>
        <source>&#x3000;（%1 でも使用）</source>
        <translation>  (also used by %1)</translation>
    </message>
    <message>
        <source>選んだ %1 ファイルをゴミ箱へ移していいですか</source>
        <translation>Move the %1 chosen files to the trash?</translation>
    </message>
    <message>
        <source>変更の記録を読めません: %1</source>
        <translation>Cannot read the change journal: %1</translation>
    </message>
    <message>
        <source>書庫へのコピー</source>
        <translation>copy to the archive</translation>
    </message>
    <message>
        <source>ファイルの削除</source>
        <translation>deletion of files</translation>
    </message>
    <message>
        <source>削除の取り消し</source>
        <translation>undoing of a deletion</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>renaming</translation>
    </message>
    <message>
        <source>名前を戻せません: %1 → %2</source>
        <translation>Cannot rename back: %1 → %2</translation>
    </message>
    <message>
        <source>元の名前のファイルがあるため戻せません: %1</source>
        <translation>A file has the old name, so it cannot be renamed back: %1</translation>
    </message>
    <message>
        <source>ページを読めません: %1</source>
        <translation>Cannot read the page: %1</translation>
    </message>
    <message>
        <source>ページが変わっているため戻せません: %1</source>
        <translation>The page has changed, so it cannot be restored: %1</translation>
    </message>
    <message>
        <source>コピーを消せません: %1
%2</source>
        <translation>Cannot remove the copy: %1
%2</translation>
    </message>
    <message>
        <source>変更の記録に書き込めません: %1
%2</source>
        <translation>Cannot write the change journal: %1
%2</translation>
    </message>
    <message>
        <source>元に戻す途中で止めました</source>
        <translation>Stopped while undoing</translation>
    </message>
    <message>
        <source>%1: %2 件</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>・</source>
        <translation>• </translation>
    </message>
    <message>
        <source>・ほか %1 件</source>
        <translation>• and %1 more</translation>
    </message>
    <message>
        <source>書き換えたままのページ</source>
        <translation>Pages still rewritten</translation>
    </message>
    <message>
        <source>名前が変わったままのファイル</source>
        <translation>Files still renamed</translation>
    </message>
    <message>
        <source>残っているコピー</source>
        <translation>Copies left behind</translation>
    </message>
    <message>
        <source>ゴミ箱に移したままのファイル</source>
        <translation>Files still in the trash</translation>
    </message>
    <message>
        <source>前回中断されたファイルの変更を元に戻せませんでした: %1</source>
        <translation>The file change cut off last time could not be undone: %1</translation>
    </message>
    <message>
        <source>前回中断された%1は最後まで済んでいました</source>
        <translation>The %1 cut off last time had finished after all</translation>
    </message>
    <message>
        <source>前回中断された%1を元に戻せませんでした: %2
まだ元に戻っていないもの:
%3
次に起動したときに、もう一度元に戻します。</source>
        <translation>The %1 cut off last time could not be undone: %2
Not undone yet:
%3
Norvix tries again at the next start.</translation>
    </message>
    <message>
        <source>前回中断された%1を元に戻しました: %2 件</source>
        <translation>The %1 cut off last time was undone: %2 steps</translation>
    </message>
    <message>
        <source>
ゴミ箱に移したままのファイル（ゴミ箱から戻せます）:
・</source>
        <translation>
Files still in the trash (you can restore them from there):
• </translation>
    </message>
    <message>
        <source>
・</source>
        <translation>
• </translation>
    </message>
    <message>
        <source>対象とする画像ファイルが見つかりません。</source>
        <translation>No picture files to rename were found.</translation>
    </message>
    <message>
        <source>文字を読めないページは書き換えません: %1</source>
        <translation>A page that cannot be decoded is not rewritten: %1</translation>
    </message>
    <message>
        <source>読めないページがあります: %1</source>
        <translation>A page cannot be read: %1</translation>
    </message>
    <message>
        <source>名前を変えると %1 の GO %2 が %3 を選べなくなります</source>
        <translation>After the rename, GO %2 in %1 could no longer reach %3</translation>
    </message>
    <message>
        <source>%1 ファイルの名前を変えました（%2 ページを書き換え）</source>
        <translation>Files renamed: %1 (pages rewritten: %2)</translation>
    </message>
    <message>
        <source>%1 ファイルの名前を変えます（%2 ページを書き換え）</source>
        <translation>Rename files: %1 (pages to rewrite: %2)</translation>
    </message>
    <message>
        <source>画像ファイル名を %1+数字に書き換えていいですか</source>
        <translation>Rename the picture files to %1 plus a number?</translation>
    </message>
    <message>
        <source>変換後の名前が使われています。&#x3000;%1を別の文字列にしてください。</source>
        <translation>The new name is already in use. Please choose another text than %1.</translation>
    </message>
    <message>
        <source>読めないページ</source>
        <translation>Unreadable pages</translation>
    </message>
    <message>
        <source>ファイルの権限を確かめてください</source>
        <translation>Check the file&apos;s permissions</translation>
    </message>
    <message>
        <source>中を読めないフォルダ</source>
        <translation>Folders that cannot be listed</translation>
    </message>
    <message>
        <source>フォルダの権限を確かめてください（それまで「ゴミ消」と名前の変更はできません）</source>
        <translation>Check the folder&apos;s permissions (until then &quot;Clean&quot; and renaming refuse to run)</translation>
    </message>
    <message>
        <source>ファイルが見つからない参照</source>
        <translation>References to missing files</translation>
    </message>
    <message>
        <source>ファイルを置くか、参照を直してください</source>
        <translation>Add the file or correct the reference</translation>
    </message>
    <message>
        <source>大文字・小文字を無視したときだけ当たる参照</source>
        <translation>References found only when letter case is ignored</translation>
    </message>
    <message>
        <source>「直す」でファイルの本当の名前に書き換えます</source>
        <translation>&quot;Fix&quot; rewrites it to the file&apos;s real name</translation>
    </message>
    <message>
        <source>「\」で区切った参照</source>
        <translation>References that use &quot;\&quot;</translation>
    </message>
    <message>
        <source>「\」を「/」に書き換えてください</source>
        <translation>Write &quot;/&quot; instead of &quot;\&quot;</translation>
    </message>
    <message>
        <source>行き先のページがない GO・GOSUB</source>
        <translation>GO and GOSUB names without a page</translation>
    </message>
    <message>
        <source>名前を直すか、そのページを作ってください</source>
        <translation>Correct the name or add the page</translation>
    </message>
    <message>
        <source>フォルダを作るか、名前を直してください</source>
        <translation>Create the folder or correct the name</translation>
    </message>
    <message>
        <source>GOSUB から来ることのない RETURN</source>
        <translation>RETURN reached from no GOSUB</translation>
    </message>
    <message>
        <source>GOSUB でこのフォルダのページを呼ぶか、RETURN を消してください</source>
        <translation>Call a page of this folder with GOSUB, or remove the RETURN</translation>
    </message>
    <message>
        <source>何も見つからない LOOK</source>
        <translation>LOOK words that match no title</translation>
    </message>
    <message>
        <source>語を直すか、その語をタイトルに持つページを作ってください</source>
        <translation>Correct the word or give some page a title with it</translation>
    </message>
    <message>
        <source>括弧の合わないコマンド</source>
        <translation>Commands with unbalanced brackets</translation>
    </message>
    <message>
        <source>&lt;数[…][…] の形に直してください</source>
        <translation>Write it as &lt;N[…][…] or &gt;N[…][…]</translation>
    </message>
    <message>
        <source>問題の記述と合わなくなったスクリプト</source>
        <translation>Quiz scripts that no longer match their markup</translation>
    </message>
    <message>
        <source>「直す」でスクリプトを作り直します</source>
        <translation>&quot;Fix&quot; generates the script again</translation>
    </message>
    <message>
        <source>スクリプトが作られていない問題</source>
        <translation>Quiz markup without its script</translation>
    </message>
    <message>
        <source>エディタの「ボタン保存」で保存してください</source>
        <translation>Save the page with &quot;Save quiz&quot; in the editor</translation>
    </message>
    <message>
        <source>文字コードの誤り</source>
        <translation>Bytes that do not decode</translation>
    </message>
    <message>
        <source>正しい文字コードで保存し直してください</source>
        <translation>Save the page again in its right encoding</translation>
    </message>
    <message>
        <source>宣言と違う文字コード</source>
        <translation>A declared charset the bytes contradict</translation>
    </message>
    <message>
        <source>タグで切れるタイトル</source>
        <translation>Titles cut short in the tags</translation>
    </message>
    <message>
        <source>タイトルを短くするか、「#」で2行に分けてください</source>
        <translation>Shorten the title or split it into two lines with &quot;#&quot;</translation>
    </message>
    <message>
        <source>録音の名前が同じページ</source>
        <translation>Pages sharing a recording name</translation>
    </message>
    <message>
        <source>どちらかのページの名前を変えてください</source>
        <translation>Rename one of the pages</translation>
    </message>
    <message>
        <source>どのページも使わないファイル</source>
        <translation>Files no page uses</translation>
    </message>
    <message>
        <source>いらなければ「ゴミ消」でゴミ箱に移せます</source>
        <translation>&quot;Clean&quot; can move it to the trash if it is not needed</translation>
    </message>
    <message>
        <source>NOTFIND で検索から外したページ</source>
        <translation>Pages NOTFIND leaves out of searches</translation>
    </message>
    <message>
        <source>検索に出したいときは NOTFIND を消してください</source>
        <translation>Remove NOTFIND to let searches find it</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>このページには、ここから同じ種類の問題がほかに %1 件あります</source>
        <translation>%1 more problems of this kind on this page from here on</translation>
    </message>
    <message>
        <source>ページを読めません（%1）</source>
        <translation>The page cannot be read (%1)</translation>
    </message>
    <message>
        <source>フォルダの中を読めないため、そこのページは点検していません（%1）</source>
        <translation>The folder cannot be listed, so its pages were not checked (%1)</translation>
    </message>
    <message>
        <source>「%1」というファイルがありません</source>
        <translation>The file &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>「%1」は大文字・小文字を無視したときだけ「%2」に当たります</source>
        <translation>&quot;%1&quot; matches &quot;%2&quot; only when letter case is ignored</translation>
    </message>
    <message>
        <source>「%1」は「\」を「/」と読んだときだけ見つかります</source>
        <translation>&quot;%1&quot; is found only when &quot;\&quot; is read as &quot;/&quot;</translation>
    </message>
    <message>
        <source>GO の名前「%1」に当たるページがこのフォルダにありません</source>
        <translation>No page of this folder answers the GO name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>RETURN がありますが、このフォルダへの GOSUB がどのページにもありません</source>
        <translation>RETURN, but no page calls into this folder with GOSUB</translation>
    </message>
    <message>
        <source>LOOK の語「%1」をタイトルに持つページがありません</source>
        <translation>No page title holds the LOOK word &quot;%1&quot;</translation>
    </message>
    <message>
        <source>コマンド「%1」の括弧が合っていません</source>
        <translation>The brackets of the command &quot;%1&quot; do not match</translation>
    </message>
    <message>
        <source>問題の書き方が、作られたスクリプトのあとで変えられています</source>
        <translation>The quiz markup was changed after its script was generated</translation>
    </message>
    <message>
        <source>問題の書き方がありますが、スクリプトが作られていません</source>
        <translation>The page has quiz markup but no generated script</translation>
    </message>
    <message>
        <source>%1 として読めないバイトがあります</source>
        <translation>Some bytes do not decode as %1</translation>
    </message>
    <message>
        <source>charset は %1 ですが、中身は %2 です</source>
        <translation>The declared charset is %1 but the bytes are %2</translation>
    </message>
    <message>
        <source>タグには「%1」までしか出ず、「%2」が切れます</source>
        <translation>The tag shows only &quot;%1&quot;; &quot;%2&quot; is cut off</translation>
    </message>
    <message>
        <source>録音「%1」を %2 と共有しています</source>
        <translation>Shares the recording &quot;%1&quot; with %2</translation>
    </message>
    <message>
        <source>「%1」はどのページからも使われていません</source>
        <translation>No page uses &quot;%1&quot;</translation>
    </message>
    <message>
        <source>NOTFIND があるので検索に出ません</source>
        <translation>NOTFIND keeps the page out of searches</translation>
    </message>
    <message>
        <source>点検したフォルダ: %1
</source>
        <translation>Folder checked: %1
</translation>
    </message>
    <message>
        <source>
== 書庫（PACK）: 教科書の数には入りません ==
</source>
        <translation>
== Archive (PACK): not counted with the textbook ==
</translation>
    </message>
    <message>
        <source>書庫 </source>
        <translation>Archive: </translation>
    </message>
    <message>
        <source>フォルダが見つからない DIR・dir</source>
        <translation>DIR and dir folders that do not exist</translation>
    </message>
    <message>
        <source>DIR・dir のフォルダ「%1」がありません</source>
        <translation>The DIR or dir folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>「%1」というファイルがありません（探した場所: %2）</source>
        <translation>The file &quot;%1&quot; does not exist (looked for: %2)</translation>
    </message>
</context>
<context>
    <name>norvix::importing</name>
    <message>
        <source>貼り付けた画像を保存できません: %1</source>
        <translation>Cannot save the pasted picture: %1</translation>
    </message>
    <message>
        <source>貼り付けた画像の時刻を付けられません: %1</source>
        <translation>Cannot set the time of the pasted picture: %1</translation>
    </message>
    <message>
        <source>フォルダをそれ自身の中にはコピーできません: %1</source>
        <translation>A folder cannot be copied into itself: %1</translation>
    </message>
    <message>
        <source>フォルダを作れません: %1</source>
        <translation>Cannot create the folder: %1</translation>
    </message>
    <message>
        <source>この形式（%1）の画像はページに表示できないため、取り込みませんでした。JPEG などに変換してから取り込んでください。</source>
        <translation>Pictures of this kind (%1) cannot be shown on a page, so it was not imported. Convert it to JPEG or similar first.</translation>
    </message>
    <message>
        <source>作品ファイルを読み込めません: %1</source>
        <translation>Cannot read the project file: %1</translation>
    </message>
    <message>
        <source>
コピーしたファイルを消せませんでした: %1</source>
        <translation>
The copied file could not be removed: %1</translation>
    </message>
    <message>
        <source>ファイルがありません: %1</source>
        <translation>No such file: %1</translation>
    </message>
    <message>
        <source>アイコンの絵を読めません: %1
%2</source>
        <translation>Cannot read the icon picture: %1
%2</translation>
    </message>
    <message>
        <source>絵の名前がないので、起動用のファイルを作れません: %1</source>
        <translation>The picture has no name, so no launcher can be made: %1</translation>
    </message>
    <message>
        <source>「%1」はもうあります。置き換えません。</source>
        <translation>&quot;%1&quot; already exists and is not replaced.</translation>
    </message>
    <message>
        <source>「%1」はフォルダではありません。</source>
        <translation>&quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>プログラムが見つかりません: %1</source>
        <translation>Program not found: %1</translation>
    </message>
    <message>
        <source>起動用のファイルを作れません: %1</source>
        <translation>Cannot make the launcher: %1</translation>
    </message>
    <message>
        <source>教科書フォルダを作れません: %1</source>
        <translation>Cannot create the textbook folder: %1</translation>
    </message>
    <message>
        <source>アイコンを保存できません: %1
%2</source>
        <translation>Cannot save the icon: %1
%2</translation>
    </message>
    <message>
        <source>デスクトップ項目を読めません: %1</source>
        <translation>Cannot read the desktop entry: %1</translation>
    </message>
    <message>
        <source>画像の大きさを読めません: %1
%2</source>
        <translation>Cannot read the size of the picture: %1
%2</translation>
    </message>
</context>
<context>
    <name>norvix::media</name>
    <message>
        <source>古い一覧画像を消せません。
</source>
        <translation>The old gallery picture cannot be removed.
</translation>
    </message>
    <message>
        <source>一覧画像を作れません。
</source>
        <translation>The gallery picture cannot be made.
</translation>
    </message>
    <message>
        <source>そのファイルは開けません</source>
        <translation>That file cannot be opened</translation>
    </message>
    <message>
        <source>入力を開けません</source>
        <translation>Cannot open the input</translation>
    </message>
    <message>
        <source>入力から読めません</source>
        <translation>Cannot read from the input</translation>
    </message>
    <message>
        <source>入力が止まりました</source>
        <translation>The input stopped</translation>
    </message>
    <message>
        <source>入力：%1</source>
        <translation>Input: %1</translation>
    </message>
    <message>
        <source>名前のない入力</source>
        <translation>unnamed input</translation>
    </message>
    <message>
        <source>録音を %1 に保存できません：%2</source>
        <translation>Cannot save the recording to %1: %2</translation>
    </message>
    <message>
        <source>%1 から録音できません：%2</source>
        <translation>Cannot record from %1: %2</translation>
    </message>
    <message>
        <source>再開</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>録音</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>%1 に録音を保存できません</source>
        <translation>Cannot save the recording to %1</translation>
    </message>
    <message>
        <source>音が録音されませんでした</source>
        <translation>No sound was recorded</translation>
    </message>
    <message>
        <source>%1 を保存できません。新しい録音は %2 に残っています</source>
        <translation>Cannot save %1. The new recording is kept in %2</translation>
    </message>
    <message>
        <source>前の録音 %1 をゴミ箱に移せません。
%2

前の録音を完全に削除して、新しい録音に置き換えますか？
「いいえ」なら前の録音は残し、新しい録音を %3 に保存します。</source>
        <translation>The previous recording %1 cannot be moved to the trash.
%2

Delete the previous recording for good and replace it with the new one?
&quot;No&quot; keeps the previous recording and saves the new one as %3.</translation>
    </message>
    <message>
        <source>
新しい録音は %1 に残っています</source>
        <translation>
The new recording is kept in %1</translation>
    </message>
    <message>
        <source>録音に使えるマイクが見つかりません。マイクをつないでから、もう一度録音してください。</source>
        <translation>No microphone was found. Connect one and record again.</translation>
    </message>
    <message>
        <source>%1 を作れません：%2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
    <message>
        <source>録音のプログラムを起動できません：%1</source>
        <translation>The recording program cannot be started: %1</translation>
    </message>
    <message>
        <source>%1を削除してもいいですか</source>
        <translation>Delete %1?</translation>
    </message>
</context>
<context>
    <name>norvix::media::MediaModule</name>
    <message>
        <source>音と動画を扱う部品 %1 を読み込めません（%2）。Norvix を入れ直してください。</source>
        <translation>Cannot load the sound and video part %1 (%2). Reinstall Norvix.</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>Norvix の部品ではありません</source>
        <translation>it is not a part of Norvix</translation>
    </message>
</context>
<context>
    <name>norvix::navigation</name>
    <message>
        <source>フォルダを開けません: %1</source>
        <translation>Cannot open the folder: %1</translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>！  タグチェックのオン，オフ</source>
        <translation>!  Tick or untick the tag</translation>
    </message>
    <message>
        <source>⊿&#x3000;タグの表示順を変える</source>
        <translation>⊿  Change the order of the tags</translation>
    </message>
    <message>
        <source>abc タグをファイル名順に表示</source>
        <translation>abc Sort the tags by file name</translation>
    </message>
    <message>
        <source>[ ]  ページの修正</source>
        <translation>[ ]  Edit the page</translation>
    </message>
    <message>
        <source>■  ページのソース</source>
        <translation>■  Page source</translation>
    </message>
    <message>
        <source>/~&#x3000;削除/名前変換</source>
        <translation>/~  Delete / rename files</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>クラスの記録…</source>
        <translation>Class records…</translation>
    </message>
    <message>
        <source>✓&#x3000;教科書の点検</source>
        <translation>✓  Check textbook</translation>
    </message>
    <message>
        <source>◎&#x3000;設定</source>
        <translation>◎  Settings</translation>
    </message>
    <message>
        <source>×&#x3000;終了</source>
        <translation>×  Quit</translation>
    </message>
    <message>
        <source>書庫%1</source>
        <translation>Archive %1</translation>
    </message>
    <message>
        <source>授業配信…</source>
        <translation>Serve the lesson…</translation>
    </message>
</context>
<context>
    <name>norvix::output</name>
    <message>
        <source>PDF に保存</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>印刷を始められません。
</source>
        <translation>Printing cannot start.
</translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation>Printing failed.</translation>
    </message>
</context>
<context>
    <name>norvix::platform</name>
    <message>
        <source>フォルダに書き込めません</source>
        <translation>Cannot write to the folder</translation>
    </message>
    <message>
        <source>このファイルは書き換えの途中です。しばらくしてからもう一度お試しください: %1</source>
        <translation>This file is being rewritten. Please try again shortly: %1</translation>
    </message>
    <message>
        <source>ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられませんでした: %1
使用中: %2（%3、プロセス %4）
しばらくしてからもう一度お試しください。</source>
        <translation>Another computer or program is using the file, so it could not be rewritten: %1
In use by: %2 (%3, process %4)
Please try again shortly.</translation>
    </message>
    <message>
        <source>ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられませんでした: %1
しばらくしてからもう一度お試しください。</source>
        <translation>Another computer or program is using the file, so it could not be rewritten: %1
Please try again shortly.</translation>
    </message>
    <message>
        <source>ファイルをロックできません: %1
%2</source>
        <translation>Cannot lock the file: %1
%2</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1
%2</source>
        <translation>Cannot write the file: %1
%2</translation>
    </message>
    <message>
        <source>保存用の一時ファイルを作れません。
</source>
        <translation>Cannot create the temporary file for saving.
</translation>
    </message>
    <message>
        <source>一時ファイルを元のファイルに置き換えられませんでした（元のファイルはそのままです）。
</source>
        <translation>The temporary file could not replace the original (the original is unchanged).
</translation>
    </message>
    <message>
        <source>中止しました。</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>ファイルを読み込めません。
</source>
        <translation>Cannot read the file.
</translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1
%2</source>
        <translation>Cannot read the file: %1
%2</translation>
    </message>
    <message>
        <source>中断された保存や録音の一時ファイルを %1 個ゴミ箱に移しました: %2</source>
        <translation>Temporary files of interrupted saves and recordings moved to the trash: %1 (%2)</translation>
    </message>
    <message>
        <source>設定を読むための一時ファイルを作れません: %1</source>
        <translation>Cannot create a temporary file to read the settings: %1</translation>
    </message>
    <message>
        <source>設定の一時ファイルを作れません: %1</source>
        <translation>Cannot create the temporary settings file: %1</translation>
    </message>
    <message>
        <source>設定ファイル %1 の一部が壊れています（%2）。読める設定だけを使います。</source>
        <translation>Part of the settings file %1 is damaged (%2). Only the readable settings are used.</translation>
    </message>
    <message>
        <source>ほか %1 行</source>
        <translation>%1 more lines</translation>
    </message>
    <message>
        <source>%1 行目（文字として読めません）</source>
        <translation>line %1 (not readable as text)</translation>
    </message>
    <message>
        <source>%1 行目「%2」</source>
        <translation>line %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>読み込めません: %1</source>
        <translation>Cannot read: %1</translation>
    </message>
    <message>
        <source>壊れた設定ファイルを %1 として残せません: %2</source>
        <translation>Cannot keep the damaged settings file as %1: %2</translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れています（%1）。</source>
        <translation>Part of the settings file is damaged (%1).</translation>
    </message>
    <message>
        <source>設定ファイルに書き込めません: %1
%2</source>
        <translation>Cannot write the settings file: %1
%2</translation>
    </message>
    <message>
        <source>設定ファイルのフォルダを作れません: %1</source>
        <translation>Cannot create the folder of the settings file: %1</translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>ゴミ箱ではないものが同じ名前であります</source>
        <translation>Something that is not a trash has its name</translation>
    </message>
    <message>
        <source>%1 にゴミ箱を作れません（%2）</source>
        <translation>Cannot create a trash in %1 (%2)</translation>
    </message>
    <message>
        <source>%1 を開けません（%2）</source>
        <translation>Cannot open %1 (%2)</translation>
    </message>
    <message>
        <source>ホームフォルダの場所が分かりません</source>
        <translation>The home folder cannot be found</translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>このドライブにはゴミ箱がないため、ゴミ箱に移せません: %1
%2</source>
        <translation>This drive has no trash, so it cannot be moved to the trash: %1
%2</translation>
    </message>
    <message>
        <source>ゴミ箱に移せません: %1
%2</source>
        <translation>Cannot move to the trash: %1
%2</translation>
    </message>
    <message>
        <source>ゴミ箱に移せません: %1</source>
        <translation>Cannot move to the trash: %1</translation>
    </message>
    <message>
        <source>ゴミ箱から戻せません: %1
%2</source>
        <translation>Cannot restore from the trash: %1
%2</translation>
    </message>
    <message>
        <source>削除できません: %1
%2</source>
        <translation>Cannot delete: %1
%2</translation>
    </message>
    <message>
        <source>ほか %1 ファイル</source>
        <translation>and %1 more files</translation>
    </message>
    <message>
        <source>次のファイルはドライブにゴミ箱がないため、ゴミ箱に移せません。
%1

元に戻せないように完全に削除してもいいですか？

%2</source>
        <translation>These files are on a drive without a trash, so they cannot be moved to the trash.
%1

Delete them for good? This cannot be undone.

%2</translation>
    </message>
</context>
<context>
    <name>norvix::readability::ReadingPanel</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>ページのまま</source>
        <translation>The page&apos;s own</translation>
    </message>
    <message>
        <source>%1 倍</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>明朝</source>
        <translation>Mincho</translation>
    </message>
    <message>
        <source>ゴシック</source>
        <translation>Gothic</translation>
    </message>
    <message>
        <source>UD %1（%2）</source>
        <translation>UD %1 (%2)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>すべての漢字</source>
        <translation>Every kanji</translation>
    </message>
    <message>
        <source>%1 年生</source>
        <translation>Year %1</translation>
    </message>
    <message>
        <source>中学</source>
        <translation>Lower secondary</translation>
    </message>
    <message>
        <source>この機械の読みやすさ（名前を入れると、その人の分を覚えます）</source>
        <translation>This machine&apos;s reading choices (enter a name to keep that learner&apos;s own)</translation>
    </message>
    <message>
        <source>%1 さんの読みやすさ（選ぶとすぐに覚えます）</source>
        <translation>%1&apos;s reading choices (kept as they are chosen)</translation>
    </message>
    <message>
        <source>読み上げはまだ使えません。</source>
        <translation>Read-aloud is not available yet.</translation>
    </message>
    <message>
        <source>ふりがなはまだ使えません。</source>
        <translation>Furigana is not available yet.</translation>
    </message>
</context>
<context>
    <name>norvix::reading</name>
    <message>
        <source>読み上げ</source>
        <translation>Read aloud</translation>
    </message>
    <message>
        <source>読み上げを止める</source>
        <translation>Stop reading aloud</translation>
    </message>
    <message>
        <source>ふりがなと読み上げに使う辞書 %1 がありません。Debian のパッケージ mecab-ipadic-utf8 を入れてください。</source>
        <translation>The dictionary %1 for furigana and read-aloud is missing. Install the Debian package mecab-ipadic-utf8.</translation>
    </message>
    <message>
        <source>辞書 %1 を読めません (%2)。Debian のパッケージ mecab-ipadic-utf8 を入れ直してください。</source>
        <translation>Cannot read the dictionary %1 (%2). Reinstall the Debian package mecab-ipadic-utf8.</translation>
    </message>
    <message>
        <source>音声合成 %1 を起動できません。</source>
        <translation>Cannot start the speech synthesiser %1.</translation>
    </message>
    <message>
        <source>音声合成 %1 の出力が音声ではありません。</source>
        <translation>The output of the speech synthesiser %1 is no sound.</translation>
    </message>
    <message>
        <source>音声合成 %1 が音声を作れませんでした (終了コード %2)。</source>
        <translation>The speech synthesiser %1 made no sound (exit code %2).</translation>
    </message>
    <message>
        <source>音声合成 %1 が終了コード %2 で止まりました。</source>
        <translation>The speech synthesiser %1 stopped with exit code %2.</translation>
    </message>
    <message>
        <source>音声を出せません。音の出口 (サウンドサーバー) が見つかりません。</source>
        <translation>Cannot play sound: no sound output (sound server) was found.</translation>
    </message>
    <message>
        <source>読み上げに使う音声合成 espeak-ng が見つかりません。Debian のパッケージ espeak-ng を入れてください。</source>
        <translation>The speech synthesiser espeak-ng for read-aloud is missing. Install the Debian package espeak-ng.</translation>
    </message>
</context>
<context>
    <name>norvix::search</name>
    <message>
        <source>文字コードを正しく読み取れないため、ページを書き換えません: %1</source>
        <translation>The page cannot be decoded correctly, so it is not rewritten: %1</translation>
    </message>
    <message>
        <source>ソート中!!</source>
        <translation>Sorting…</translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
</context>
<context>
    <name>norvix::serve</name>
    <message>
        <source>授業配信のプログラム norvix-serve が見つかりません</source>
        <translation>The classroom server program norvix-serve cannot be found</translation>
    </message>
    <message>
        <source>アドレス %1 のポート %2 で待ち受けできません（使用中か、このマシンのアドレスではありません）</source>
        <translation>Cannot listen on port %2 of address %1 (it is in use, or the address is not one of this machine&apos;s)</translation>
    </message>
    <message>
        <source>使い方: norvix --serve [教科書フォルダ] [--port 番号] [--listen アドレス] [--lesson-minutes 分] [--behind-proxy]
</source>
        <translation>Usage: norvix --serve [BOOK] [--port N] [--listen ADDRESS] [--lesson-minutes M] [--behind-proxy]
</translation>
    </message>
    <message>
        <source>--port には 0 から 65535 の番号を書いてください</source>
        <translation>--port needs a number from 0 to 65535</translation>
    </message>
    <message>
        <source>--listen の「%1」は IP アドレスではありません</source>
        <translation>&quot;%1&quot; given to --listen is not an IP address</translation>
    </message>
    <message>
        <source>--lesson-minutes には 1 から 1440 の分を書いてください</source>
        <translation>--lesson-minutes needs a number of minutes from 1 to 1440</translation>
    </message>
    <message>
        <source>不明な引数: %1</source>
        <translation>unknown argument: %1</translation>
    </message>
    <message>
        <source>教科書のフォルダ「%1」がありません</source>
        <translation>The textbook folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>先生の画面: </source>
        <translation>Teacher&apos;s page: </translation>
    </message>
</context>
<context>
    <name>norvix::session::CommandRunner</name>
    <message>
        <source>Web のページからはプログラムを起動できません</source>
        <translation>A page from the web cannot start programs</translation>
    </message>
    <message>
        <source>リンクの最初のコマンドが「../」で失われたため、「%1」は実行しません</source>
        <translation>&quot;%1&quot; is not run: the link&apos;s first command was lost to &quot;../&quot;</translation>
    </message>
    <message>
        <source>前のコマンドを実行中です</source>
        <translation>The previous command is still running</translation>
    </message>
    <message>
        <source>Web のページからは「%1」を実行できません</source>
        <translation>A page from the web cannot run &quot;%1&quot;</translation>
    </message>
    <message>
        <source>コマンド「%1」を実行できませんでした。
%2</source>
        <translation>The command &quot;%1&quot; could not be run.
%2</translation>
    </message>
    <message>
        <source>%1 にページ名がありません</source>
        <translation>%1 names no page</translation>
    </message>
    <message>
        <source>左：再生／右：消去</source>
        <translation>Left: play / Right: delete</translation>
    </message>
    <message>
        <source>録音した音の再生</source>
        <translation>Play the recording</translation>
    </message>
</context>
</TS>
