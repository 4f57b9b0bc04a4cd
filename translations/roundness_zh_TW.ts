<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Configuration</name>
    <message>
        <source>Tolerance ignored: %1</source>
        <translation>已忽略公差：%1</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>&apos;%1&apos; is not a number in mm</source>
        <translation>「%1」不是以毫米表示的數字</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has more than 12 decimals</source>
        <translation>「%1」的小數超過 12 位</translation>
    </message>
    <message>
        <source>the tolerance must be above 0 and below 0.1 mm, not %1</source>
        <translation>公差必須大於 0 且小於 0.1 mm，而不是 %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 has another header: rows go to %2</source>
        <translation>%1 的標頭不同：資料列改寫入 %2</translation>
    </message>
    <message>
        <source>udev cannot be reached</source>
        <translation>無法連上 udev</translation>
    </message>
    <message>
        <source>udev cannot list the tty devices</source>
        <translation>udev 無法列出 tty 裝置</translation>
    </message>
    <message>
        <source>%1 is not a regular file: rows go to %2</source>
        <translation>%1 不是一般檔案：資料列改寫入 %2</translation>
    </message>
    <message>
        <source>%1 is in use by another station: %2</source>
        <translation>%1 正由另一個工作站使用：%2</translation>
    </message>
</context>
<context>
    <name>FormAnalysis</name>
    <message>
        <source>How the part is measured: the gauge takes two-point diameters at 30 angles, 6° apart, over half a turn. Each radius shown is half a diameter, so the roundness (largest minus smallest radius) is a two-point roundness, free of any error in centring the part.</source>
        <translation>量測方式：量規在半圈內每隔 6° 於 30 個角度量取兩點直徑。所示半徑皆為直徑的一半，因此真圓度（最大半徑減最小半徑）是兩點法真圓度，不受零件定心誤差影響。</translation>
    </message>
    <message>
        <source>The same diameters carry the even harmonics of the form: 2, 4, 6 ... 30 undulations per revolution (UPR). The bars show their amplitudes in the radius, in µm; UPR 2 is the ovality.</source>
        <translation>同一組直徑也帶有形狀的偶次諧波：每轉 2、4、6 … 30 個波（UPR）。長條顯示其在半徑上的振幅，單位 µm；UPR 2 即橢圓度。</translation>
    </message>
    <message>
        <source>Odd-lobed form (3, 5, 7 ... UPR, a shape of constant width) has the same diameter in every direction. It is invisible to this and to any two-point method: such a part shows no even harmonics and a roundness of 0 while it is not round. A V-block or a rotary-table (radial) measurement finds it.</source>
        <translation>奇數稜形（3、5、7 … UPR，定寬形狀）在每個方向的直徑都相同。本方法及任何兩點法都看不到它：這種零件沒有偶次諧波，真圓度顯示為 0，但實際上並不圓。需用 V 型塊或旋轉台（徑向）量測才能發現。</translation>
    </message>
</context>
<context>
    <name>FormTexts</name>
    <message>
        <source>%1 µm</source>
        <translation>%1 µm</translation>
    </message>
    <message>
        <source>The form analysis needs a complete part: %1 of %2 diameters so far.</source>
        <translation>形狀分析需要完整的零件：目前有 %1／%2 個直徑。</translation>
    </message>
    <message>
        <source>The form analysis needs a complete part of %1 diameters, not %2.</source>
        <translation>形狀分析需要 %1 個直徑的完整零件，而不是 %2 個。</translation>
    </message>
    <message>
        <source>The form analysis needs %1 diameters that are numbers.</source>
        <translation>形狀分析需要 %1 個為數值的直徑。</translation>
    </message>
    <message>
        <source>No even form: all %1 diameters are equal (odd-lobed form is not seen, see the note).</source>
        <translation>無偶次形狀：%1 個直徑全部相等（看不到奇數稜形，請見說明）。</translation>
    </message>
    <message>
        <source>Dominant form: %1 UPR, amplitude %2.</source>
        <translation>主要形狀：%1 UPR，振幅 %2。</translation>
    </message>
    <message>
        <source>Ovality (UPR 2): %1.</source>
        <translation>橢圓度（UPR 2）：%1。</translation>
    </message>
    <message>
        <source>Amplitude (µm)</source>
        <translation>振幅（µm）</translation>
    </message>
    <message>
        <source>Undulations per revolution (UPR)</source>
        <translation>每轉波數（UPR）</translation>
    </message>
</context>
<context>
    <name>FormWindow</name>
    <message>
        <source>Form of the part</source>
        <translation>零件形狀</translation>
    </message>
</context>
<context>
    <name>PartIdRule</name>
    <message>
        <source>A part ID is one line: the line break in it is not taken.</source>
        <translation>零件編號只能是一行：其中的換行不予接受。</translation>
    </message>
    <message>
        <source>A part ID takes no control characters (U+%1).</source>
        <translation>零件編號不接受控制字元（U+%1）。</translation>
    </message>
</context>
<context>
    <name>PartReport</name>
    <message>
        <source>Report not written: a part has at most %1 readings, not %2.</source>
        <translation>報告未寫入：一個零件最多 %1 筆讀數，而不是 %2 筆。</translation>
    </message>
    <message>
        <source>Report not written: reading %1 (%2) is not a gauge reading: %3</source>
        <translation>報告未寫入：第 %1 筆讀數（%2）不是量規讀數：%3</translation>
    </message>
    <message>
        <source>Report not written: %1: %2</source>
        <translation>報告未寫入：%1：%2</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>零件 %1</translation>
    </message>
    <message>
        <source>Report not written: %1: cannot draw the page</source>
        <translation>報告未寫入：%1：無法繪製頁面</translation>
    </message>
    <message>
        <source>Roundness report · part %1</source>
        <translation>真圓度報告 · 零件 %1</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>零件</translation>
    </message>
    <message>
        <source>Part ID</source>
        <translation>零件編號</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Readings</source>
        <translation>讀數</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1／%2</translation>
    </message>
    <message>
        <source>Maximum radius</source>
        <translation>最大半徑</translation>
    </message>
    <message>
        <source>Minimum radius</source>
        <translation>最小半徑</translation>
    </message>
    <message>
        <source>Average radius</source>
        <translation>平均半徑</translation>
    </message>
    <message>
        <source>Roundness</source>
        <translation>真圓度</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Trend chart and polar plot</source>
        <translation>趨勢圖與極座標圖</translation>
    </message>
    <message>
        <source>Diameters</source>
        <translation>直徑</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直徑（mm）</translation>
    </message>
    <message>
        <source>Form: even harmonics of the radius</source>
        <translation>形狀：半徑的偶次諧波</translation>
    </message>
    <message>
        <source>Report not written: %1: cannot finish the page</source>
        <translation>報告未寫入：%1：無法完成頁面</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>Nothing to discard: the part has no samples.</source>
        <translation>沒有可捨棄的讀數：此零件尚無樣本。</translation>
    </message>
    <message>
        <source>No report: the part has no samples.</source>
        <translation>沒有報告：此零件沒有取樣。</translation>
    </message>
    <message>
        <source>Report written: %1</source>
        <translation>報告已寫入：%1</translation>
    </message>
    <message>
        <source>Report not written: %1</source>
        <translation>報告未寫入：%1</translation>
    </message>
    <message>
        <source>Records not saved: %1; rows waiting: %2</source>
        <translation>紀錄未儲存：%1；等待寫入的列：%2</translation>
    </message>
    <message>
        <source>No records kept: %1</source>
        <translation>未保存紀錄：%1</translation>
    </message>
    <message>
        <source>Records not saved: %1</source>
        <translation>紀錄未儲存：%1</translation>
    </message>
</context>
<context>
    <name>StationCommands</name>
    <message>
        <source>New part</source>
        <translation>新零件</translation>
    </message>
    <message>
        <source>Discard last reading</source>
        <translation>捨棄最後一筆讀數</translation>
    </message>
    <message>
        <source>Part ID…</source>
        <translation>零件編號…</translation>
    </message>
    <message>
        <source>Tolerance…</source>
        <translation>公差…</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>儲存圖片…</translation>
    </message>
    <message>
        <source>Open records folder</source>
        <translation>開啟紀錄資料夾</translation>
    </message>
    <message>
        <source>Form of the part…</source>
        <translation>零件形狀…</translation>
    </message>
    <message>
        <source>Part report (PDF)</source>
        <translation>零件報告（PDF）</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Ports not listed: %1</source>
        <translation>無法列出序列埠：%1</translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation>找不到序列埠</translation>
    </message>
    <message>
        <source>Part ID</source>
        <translation>零件編號</translation>
    </message>
    <message>
        <source>ID of part %1 (type or scan):</source>
        <translation>第 %1 個零件的編號（輸入或掃描）：</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Largest roundness that passes, in mm (empty for none):</source>
        <translation>合格的最大真圓度，單位 mm（留空表示不判定）：</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>儲存圖片</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 圖片 (*.png)</translation>
    </message>
    <message>
        <source>Picture saved: %1</source>
        <translation>圖片已儲存：%1</translation>
    </message>
    <message>
        <source>Picture not saved: %1 cannot be written</source>
        <translation>圖片未儲存：無法寫入 %1</translation>
    </message>
    <message>
        <source>No file manager opened %1</source>
        <translation>沒有檔案管理員開啟 %1</translation>
    </message>
    <message>
        <source>not kept (--no-records)</source>
        <translation>不保存（--no-records）</translation>
    </message>
    <message>
        <source>About roundness</source>
        <translation>關於 roundness</translation>
    </message>
    <message>
        <source>roundness %1
Reads a roundness gauge on a serial line, part after part.

Records: %2
Settings: %3</source>
        <translation>roundness %1
經由序列埠讀取真圓度量規，逐一量測零件。

紀錄：%2
設定：%3</translation>
    </message>
</context>
<context>
    <name>StationSettings</name>
    <message>
        <source>Settings not read: %1 is not a readable file</source>
        <translation>未讀取設定：%1 不是可讀取的檔案</translation>
    </message>
    <message>
        <source>Settings not saved: %1 cannot be written</source>
        <translation>設定未儲存：無法寫入 %1</translation>
    </message>
    <message>
        <source>Settings not read: %1 is larger than 1 MB</source>
        <translation>未讀取設定：%1 大於 1 MB</translation>
    </message>
    <message>
        <source>Setting tolerance ignored: %1; no tolerance used</source>
        <translation>已忽略設定 tolerance：%1；不使用公差</translation>
    </message>
    <message>
        <source>Setting %1 ignored: &apos;%2&apos; is neither true nor false; false used</source>
        <translation>已忽略設定 %1：「%2」既不是 true 也不是 false；使用 false</translation>
    </message>
    <message>
        <source>Setting records_folder ignored: &apos;%1&apos; is not an absolute path; %2 used</source>
        <translation>已忽略設定 records_folder：「%1」不是絕對路徑；使用 %2</translation>
    </message>
    <message>
        <source>Setting port ignored: &apos;%1&apos; is not an absolute path; the stored port used</source>
        <translation>已忽略設定 port：「%1」不是絕對路徑；使用預存的連接埠</translation>
    </message>
    <message>
        <source>Settings not saved: %1 is larger than 1 MB</source>
        <translation>設定未儲存：%1 大於 1 MB</translation>
    </message>
</context>
<context>
    <name>StatusPlaces</name>
    <message>
        <source>Measurement complete: %1 samples</source>
        <translation>量測完成：%1 個樣本</translation>
    </message>
    <message>
        <source>Sample %1 discarded</source>
        <translation>已捨棄第 %1 個樣本</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>waiting:</source>
        <translation>等待中：</translation>
    </message>
    <message>
        <source>not opened</source>
        <translation>未開啟</translation>
    </message>
    <message>
        <source>Roundness %1 mm</source>
        <translation>真圓度 %1 mm</translation>
    </message>
    <message>
        <source>No samples yet: roundness needs at least one reading.</source>
        <translation>尚無樣本：真圓度至少需要一筆讀數。</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>零件 %1</translation>
    </message>
</context>
<context>
    <name>StatusWords</name>
    <message>
        <source>: gauge unplugged?</source>
        <translation>：量規是否已拔除？</translation>
    </message>
    <message>
        <source>The line looks garbled: check the gauge&apos;s speed and framing (%1)</source>
        <translation>序列埠資料似乎是亂碼：請檢查量規的傳輸速率與資料格式（%1）</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number</source>
        <translation>「%1」不是數字</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has no decimal point</source>
        <translation>「%1」沒有小數點</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has fewer than four decimals</source>
        <translation>「%1」的小數少於四位</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is outside 14.9000…14.9999</source>
        <translation>「%1」超出 14.9000…14.9999</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>「%1」不是有效的整數值</translation>
    </message>
    <message>
        <source>cut off: the line hung up</source>
        <translation>被截斷：線路已掛斷</translation>
    </message>
    <message>
        <source>incomplete reading</source>
        <translation>不完整的讀數</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>option &apos;--port&apos; needs a device</source>
        <translation>選項 &apos;--port&apos; 需要一個裝置</translation>
    </message>
    <message>
        <source>option &apos;--snapshot&apos; needs a file name</source>
        <translation>選項 &apos;--snapshot&apos; 需要一個檔名</translation>
    </message>
    <message>
        <source>option &apos;--records&apos; needs a folder</source>
        <translation>選項 &apos;--records&apos; 需要一個資料夾</translation>
    </message>
    <message>
        <source>option &apos;--tolerance&apos; needs a value in mm</source>
        <translation>選項 &apos;--tolerance&apos; 需要一個以 mm 為單位的值</translation>
    </message>
    <message>
        <source>option &apos;--tolerance&apos;: %1</source>
        <translation>選項 &apos;--tolerance&apos;：%1</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>未知的選項 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>非預期的引數 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;--snapshot&apos; only works with &apos;--demo&apos;</source>
        <translation>選項 &apos;--snapshot&apos; 只能與 &apos;--demo&apos; 一起使用</translation>
    </message>
    <message>
        <source>options &apos;--demo&apos; and &apos;--port&apos; exclude each other</source>
        <translation>選項 &apos;--demo&apos; 與 &apos;--port&apos; 不能同時使用</translation>
    </message>
    <message>
        <source>options &apos;--records&apos; and &apos;--no-records&apos; exclude each other</source>
        <translation>選項 &apos;--records&apos; 與 &apos;--no-records&apos; 不能同時使用</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]...
Reads a roundness gauge on a serial line, charts the readings and shows the roundness.

</source>
        <translation>用法：%1 [選項]...
經由序列埠讀取真圓度量規，繪出讀數圖表並顯示真圓度。

</translation>
    </message>
    <message>
        <source>  --demo           read a simulated gauge on a pseudo-terminal that sends one
                   30-sample part
</source>
        <translation>  --demo           從虛擬終端機上的模擬量規讀取，它會送出一個
                   30 個樣本的零件
</translation>
    </message>
    <message>
        <source>  --snapshot FILE  with --demo: once the part is read, press the five buttons,
                   write the window to the PNG file FILE and exit
</source>
        <translation>  --snapshot FILE  搭配 --demo：零件讀取完成後按下五個按鈕，
                   將視窗寫入 PNG 檔案 FILE 並結束
</translation>
    </message>
    <message>
        <source>  --strict         take only a number with a point and at least four decimals
                   within 14.9000...14.9999 as a reading; say why another
                   is turned down
</source>
        <translation>  --strict         只接受帶小數點、至少四位小數且介於
                   14.9000...14.9999 之間的數字作為讀數；其他讀數
                   會說明拒收原因
</translation>
    </message>
    <message>
        <source>  --records DIR    keep the records (readings.csv, parts.csv) in DIR instead of
                   $XDG_DATA_HOME/roundness (~/.local/share/roundness)
</source>
        <translation>  --records DIR    將紀錄（readings.csv、parts.csv）保存在 DIR，而不是
                   $XDG_DATA_HOME/roundness（~/.local/share/roundness）
</translation>
    </message>
    <message>
        <source>  --no-records     keep no records for this run
</source>
        <translation>  --no-records     本次執行不保存紀錄
</translation>
    </message>
    <message>
        <source>  --tolerance MM   judge each complete part: PASS when its roundness is at most
                   MM (above 0, below 0.1); empty for none
</source>
        <translation>  --tolerance MM   判定每個完成的零件：真圓度不大於 MM 時為 PASS
                   （大於 0、小於 0.1）；留空表示不判定
</translation>
    </message>
    <message>
        <source>  --auto-next      start the next part with the first reading after a
                   complete one
</source>
        <translation>  --auto-next      零件完成後，以下一筆讀數自動開始
                   下一個零件
</translation>
    </message>
    <message>
        <source>  -h, --help       show this help and exit
</source>
        <translation>  -h, --help       顯示此說明並結束
</translation>
    </message>
    <message>
        <source>  -V, --version    show the version and exit
</source>
        <translation>  -V, --version    顯示版本並結束
</translation>
    </message>
    <message>
        <source>Without a display (no DISPLAY or WAYLAND_DISPLAY) the window is drawn off screen;
--demo then writes roundness-demo.png in the current folder, and without a
display every finished part is printed as a line on standard output.
--demo keeps no records unless --records is given.
</source>
        <translation>沒有顯示器時（未設定 DISPLAY 或 WAYLAND_DISPLAY），視窗在螢幕外繪製；
此時 --demo 會在目前資料夾寫入 roundness-demo.png，而且沒有顯示器時
每個完成的零件都會以一行印在標準輸出上。
除非指定 --records，否則 --demo 不保存紀錄。
</translation>
    </message>
    <message>
        <source>  --port DEVICE    read the gauge on DEVICE (e.g. /dev/ttyUSB0 or a
                   /dev/serial/by-id/ name) for this run instead of the port
                   chosen in the window, or else the stored port COM2 (/dev/ttyS1)
</source>
        <translation>  --port DEVICE    本次執行從 DEVICE（例如 /dev/ttyUSB0 或 /dev/serial/by-id/
                   下的名稱）讀取量規，而非視窗中選定的序列埠，
                   或預設的序列埠 COM2（/dev/ttyS1）
</translation>
    </message>
    <message>
        <source>  --list-ports     list the serial ports present, one a line: stable name,
                   device, description; then exit
</source>
        <translation>  --list-ports     列出現有的序列埠，每行一個：固定名稱、裝置、說明；
                   然後結束
</translation>
    </message>
    <message>
        <source>A port that goes away or cannot be opened (missing, busy, no permission) is
opened again as soon as it is back; the part in progress keeps its samples.
</source>
        <translation>序列埠消失或無法開啟（不存在、被佔用、沒有權限）時，一旦恢復就會
重新開啟；進行中的零件保留其取樣。
</translation>
    </message>
    <message>
        <source>Settings (tolerance, auto_next, strict, report, records_folder, port) are read from
$XDG_CONFIG_HOME/roundness/roundness.conf (~/.config/roundness/roundness.conf);
the options above override them for one run and are not saved.
Right-click the window for the commands: New part (Ctrl+N), Discard last
reading (Ctrl+Z), Part ID (Ctrl+I), Tolerance (Ctrl+T), Save picture (Ctrl+S),
Port, Form of the part (Ctrl+H) and Part report (Ctrl+P).
</source>
        <translation>設定（tolerance、auto_next、strict、report、records_folder、port）讀自
$XDG_CONFIG_HOME/roundness/roundness.conf（~/.config/roundness/roundness.conf）；
上列選項僅在本次執行時覆蓋設定，不會儲存。
在視窗上按右鍵使用指令：新零件（Ctrl+N）、捨棄最後一筆讀數（Ctrl+Z）、
零件編號（Ctrl+I）、公差（Ctrl+T）、儲存圖片（Ctrl+S）、
序列埠、零件形狀（Ctrl+H）與零件報告（Ctrl+P）。
</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>cannot reach the display &apos;%1&apos;: no window system answers there (unset DISPLAY to run without a window)</source>
        <translation>無法連線到顯示器 &apos;%1&apos;：該處沒有視窗系統回應（取消設定 DISPLAY 即可不開視窗執行）</translation>
    </message>
    <message>
        <source>the simulated gauge sent no complete part</source>
        <translation>模擬量規沒有送出完整的零件</translation>
    </message>
    <message>
        <source>wrote the window to %1</source>
        <translation>已將視窗寫入 %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>cannot start the simulated gauge: %1</source>
        <translation>無法啟動模擬量規：%1</translation>
    </message>
    <message>
        <source>No serial ports found.</source>
        <translation>找不到序列埠。</translation>
    </message>
    <message>
        <source>no records kept: %1</source>
        <translation>未保存紀錄：%1</translation>
    </message>
</context>
</TS>
