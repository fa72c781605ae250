<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>未知选项：%1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>“%1”之后缺少值。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>“%1”不接受值。</translation>
    </message>
</context>
<context>
    <name>cardsetup::AboutBox</name>
    <message>
        <source>About KVR520-VARDA reader</source>
        <translation>关于 KVR520-VARDA 读卡器</translation>
    </message>
    <message>
        <source>KVR520-VARDA SETUP TOOLS 1.0</source>
        <translation>KVR520-VARDA 设置工具 1.0</translation>
    </message>
    <message>
        <source>Settings for the card reader</source>
        <translation>读卡器参数设置工具</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>cardsetup::CommandLine</name>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>请运行“%1 --help”查看用法。</translation>
    </message>
</context>
<context>
    <name>cardsetup::DecodedCardView</name>
    <message>
        <source>as set</source>
        <translation>与设置相符</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>已变</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>unexpected</source>
        <translation>多余</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>部分</translation>
    </message>
    <message>
        <source>Arrived</source>
        <translation>收到的内容</translation>
    </message>
    <message>
        <source>Against the settings</source>
        <translation>与设置相比</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>输出形式</translation>
    </message>
    <message>
        <source>Typed as</source>
        <translation>输出为</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Use this format</source>
        <translation>使用此格式</translation>
    </message>
    <message>
        <source>Sets Dec Output enable and Reverse output on the form; Set Device sends them to the reader</source>
        <translation>在窗体上设置“十进制输出”和“反序输出”；“设置设备”会将其发送到读卡器</translation>
    </message>
    <message>
        <source>The tag&apos;s number in each rendering the reader offers:</source>
        <translation>标签号在读卡器提供的各种输出形式下：</translation>
    </message>
    <message>
        <source>No card yet.</source>
        <translation>尚未收到卡。</translation>
    </message>
    <message>
        <source>Magnetic card, track %1</source>
        <translation>磁卡，磁道 %1</translation>
    </message>
    <message>
        <source>Card number %1 (passes the Luhn check)</source>
        <translation>卡号 %1（通过 Luhn 校验）</translation>
    </message>
    <message>
        <source>Card number %1 (fails the Luhn check)</source>
        <translation>卡号 %1（未通过 Luhn 校验）</translation>
    </message>
    <message>
        <source>Cardholder %1</source>
        <translation>持卡人 %1</translation>
    </message>
    <message>
        <source>Track %1 is not on this card</source>
        <translation>此卡上没有磁道 %1</translation>
    </message>
    <message>
        <source>Tag, its memory read</source>
        <translation>标签，已读取其存储区</translation>
    </message>
    <message>
        <source>Tag, its number read</source>
        <translation>标签，已读取其卡号</translation>
    </message>
    <message>
        <source>What arrived is nothing the settings make the reader send.</source>
        <translation>收到的内容不是这些设置下读卡器会发送的内容。</translation>
    </message>
    <message>
        <source>Everything arrived as the settings say.</source>
        <translation>收到的内容全部与设置相符。</translation>
    </message>
    <message>
        <source>What arrived differently from what the settings say:</source>
        <translation>与设置不符的内容：</translation>
    </message>
    <message>
        <source>as the settings in force say</source>
        <translation>当前设置的形式</translation>
    </message>
</context>
<context>
    <name>cardsetup::FormActions</name>
    <message>
        <source>Setup Device Success</source>
        <translation>设备设置成功</translation>
    </message>
    <message>
        <source>Setup Device fail</source>
        <translation>设备设置失败</translation>
    </message>
    <message>
        <source>Open USB Fail</source>
        <translation>打开 USB 设备失败</translation>
    </message>
    <message>
        <source>Read Configuration Success</source>
        <translation>读取配置成功</translation>
    </message>
    <message>
        <source>Read Configuration Fail</source>
        <translation>读取配置失败</translation>
    </message>
    <message>
        <source>Save config to Card setup.txt in the current directory</source>
        <translation>配置已保存到当前目录下的 Card setup.txt</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
    <message>
        <source>Write File Error</source>
        <translation>写入文件出错</translation>
    </message>
    <message>
        <source>Read Configuration Success; password sealed under another key, kept as read</source>
        <translation>读取配置成功；密码由其他密钥加密，已按读取原样保留</translation>
    </message>
    <message>
        <source>%1; settings outside the reader&apos;s rules: %2, corrected by Set Device</source>
        <translation>%1；超出读卡器规则的设置：%2，将由“设置设备”更正</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Placeholder sealing key in use (key: %1; filler: %2): set CARD_SETUP_DEVICE_KEY and CARD_SETUP_SEAL_FILLER, or card-setup.conf (man card-setup)</source>
        <translation>正在使用占位加密密钥（密钥：%1；填充值：%2）：请设置 CARD_SETUP_DEVICE_KEY 和 CARD_SETUP_SEAL_FILLER，或 card-setup.conf（见 man card-setup）</translation>
    </message>
    <message>
        <source>%1: reader %2 (serial %3) is in use by another card-setup program</source>
        <translation>%1：读卡器 %2（序列号 %3）正被另一个 card-setup 程序使用</translation>
    </message>
    <message>
        <source>%1: reader %2 is in use by another card-setup program</source>
        <translation>%1：读卡器 %2 正被另一个 card-setup 程序使用</translation>
    </message>
    <message>
        <source>The reader&apos;s settings could not be kept in its history (%1); nothing was sent</source>
        <translation>无法将读卡器的参数保存到其历史记录中（%1）；未写入任何内容</translation>
    </message>
    <message>
        <source>%1 Success: the reader holds the settings it had at %2</source>
        <translation>%1成功：读卡器已恢复为 %2 时的设置</translation>
    </message>
    <message>
        <source>%1 Fail: the reader in use is not the one this history entry was taken from; nothing was sent</source>
        <translation>%1失败：正在使用的读卡器不是这条历史记录所属的读卡器；未发送任何内容</translation>
    </message>
    <message>
        <source>%1 Fail: the reader read back other settings than were sent: %2</source>
        <translation>%1失败：读卡器回读的设置与发送的不同：%2</translation>
    </message>
    <message>
        <source>%1 Fail: the settings went out but could not be read back</source>
        <translation>%1失败：设置已发送，但无法回读</translation>
    </message>
    <message>
        <source>bits no setting owns</source>
        <translation>不属于任何设置的位</translation>
    </message>
    <message>
        <source>Set Device</source>
        <translation>设置设备</translation>
    </message>
    <message>
        <source>Set Default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
</context>
<context>
    <name>cardsetup::HistoryMenu</name>
    <message>
        <source>&amp;Undo Last Set Device</source>
        <translation>撤销上次设置设备(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>历史记录(&amp;H)...</translation>
    </message>
    <message>
        <source>Reader %1, no serial number</source>
        <translation>读卡器 %1（无序列号）</translation>
    </message>
    <message>
        <source>Reader %1, serial %2</source>
        <translation>读卡器 %1（序列号 %2）</translation>
    </message>
    <message>
        <source>Opened the settings the reader had at %1</source>
        <translation>已打开读卡器在 %1 时的设置</translation>
    </message>
</context>
<context>
    <name>cardsetup::HistoryWindow</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Read back otherwise</source>
        <translation>回读不一致</translation>
    </message>
    <message>
        <source>Not read back</source>
        <translation>未回读</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>未发送</translation>
    </message>
    <message>
        <source>Unfinished</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>%1: %2 to %3</source>
        <translation>%1：%2 改为 %3</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Changed settings</source>
        <translation>更改的设置</translation>
    </message>
    <message>
        <source>Nothing has been sent to this reader yet: its history is empty.</source>
        <translation>尚未向此读卡器发送过设置：其历史记录为空。</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>还原(&amp;R)</translation>
    </message>
    <message>
        <source>Sends the settings the reader had before this entry back to it</source>
        <translation>将读卡器在此记录之前的设置发送回读卡器</translation>
    </message>
    <message>
        <source>&amp;Open on Form</source>
        <translation>在窗体中打开(&amp;O)</translation>
    </message>
    <message>
        <source>Puts the settings the reader had before this entry on the form, without sending them</source>
        <translation>将读卡器在此记录之前的设置显示在窗体中，不发送</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>无法读取</translation>
    </message>
</context>
<context>
    <name>cardsetup::KeyCapture</name>
    <message>
        <source>Swipe a card or hold a tag to the reader: what it types shows here.</source>
        <translation>请刷卡或将标签靠近读卡器：读卡器输入的内容会显示在这里。</translation>
    </message>
    <message>
        <source>Click here, then swipe a card or hold a tag to the reader.</source>
        <translation>请先点击这里，再刷卡或将标签靠近读卡器。</translation>
    </message>
</context>
<context>
    <name>cardsetup::LayoutCheckView</name>
    <message>
        <source>%1 %2: no character this layout keeps unchanged could take its place</source>
        <translation>%1 %2：此布局下没有可保持不变的字符能代替它</translation>
    </message>
    <message>
        <source>%1 %2: this layout keeps %3 unchanged</source>
        <translation>%1 %2：此布局下 %3 保持不变</translation>
    </message>
    <message>
        <source>Keyboard layout</source>
        <translation>键盘布局</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>字符</translation>
    </message>
    <message>
        <source>Reader&apos;s key</source>
        <translation>读卡器按键</translation>
    </message>
    <message>
        <source>On this layout</source>
        <translation>在此布局下</translation>
    </message>
    <message>
        <source>Sent for</source>
        <translation>用途</translation>
    </message>
    <message>
        <source>Check another layout:</source>
        <translation>检查其他布局：</translation>
    </message>
    <message>
        <source>The layout in force</source>
        <translation>当前使用的布局</translation>
    </message>
    <message>
        <source>Checking %1, chosen from the list</source>
        <translation>正在检查从列表中选择的 %1</translation>
    </message>
    <message>
        <source>xkb-data cannot load the layout chosen</source>
        <translation>xkb-data 无法加载所选布局</translation>
    </message>
    <message>
        <source>Layout in force: %1, from %2</source>
        <translation>当前使用的布局：%1，来自%2</translation>
    </message>
    <message>
        <source>No keyboard layout can be read from xkb-data</source>
        <translation>无法从 xkb-data 读取任何键盘布局</translation>
    </message>
    <message>
        <source>Passed over a layout xkb-data does not know: %1</source>
        <translation>已跳过 xkb-data 不认识的布局：%1</translation>
    </message>
    <message>
        <source>This layout types every character the settings make the reader send as the reader means it.</source>
        <translation>此布局下，这些设置让读卡器发送的每个字符都与读卡器的本意相符。</translation>
    </message>
    <message>
        <source>This layout types %1 of the %2 characters the settings make the reader send otherwise (in bold).</source>
        <translation>这些设置让读卡器发送的 %2 个字符中，有 %1 个在此布局下变成了其他字符（粗体所示）。</translation>
    </message>
    <message>
        <source>Sentinels this layout changes, and characters it keeps that could take their place:</source>
        <translation>此布局会改变的起始符/结束符，以及可代替它们且保持不变的字符：</translation>
    </message>
</context>
<context>
    <name>cardsetup::ProfileMenu</name>
    <message>
        <source>Profiles (*.json)</source>
        <translation>配置档案 (*.json)</translation>
    </message>
    <message>
        <source>Save Settings As Profile</source>
        <translation>将设置另存为配置档案</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>&amp;Open Settings...</source>
        <translation>打开设置(&amp;O)...</translation>
    </message>
    <message>
        <source>Save Settings As &amp;Profile...</source>
        <translation>将设置另存为配置档案(&amp;P)...</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a valid profile: %2</source>
        <translation>%1 不是有效的配置档案：%2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>已打开 %1</translation>
    </message>
    <message>
        <source>Opened %1; settings outside the reader&apos;s rules: %2, corrected</source>
        <translation>已打开 %1；不符合读卡器规则的设置：%2，已更正</translation>
    </message>
    <message>
        <source>%1 is not a valid settings file: %2</source>
        <translation>%1 不是有效的设置文件：%2</translation>
    </message>
    <message>
        <source>Opened %1; kept the form&apos;s %2 as they were</source>
        <translation>已打开 %1；窗体中的 %2 保持原样</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>无法保存 %1：%2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Settings files &quot;Card setup.txt&quot; (Card?setup.txt)</source>
        <translation>设置文件 &quot;Card setup.txt&quot; (Card?setup.txt)</translation>
    </message>
</context>
<context>
    <name>cardsetup::ReaderMenu</name>
    <message>
        <source>Reader</source>
        <translation>读卡器</translation>
    </message>
    <message>
        <source>Reader in use: %1, no serial number; another can be chosen under Reader in the context menu</source>
        <translation>正在使用读卡器 %1（无序列号）；可在右键菜单的“读卡器”中选择其他读卡器</translation>
    </message>
    <message>
        <source>Reader in use: %1, serial %2; another can be chosen under Reader in the context menu</source>
        <translation>正在使用读卡器 %1（序列号 %2）；可在右键菜单的“读卡器”中选择其他读卡器</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <source>(cannot be opened)</source>
        <translation>（无法打开）</translation>
    </message>
    <message>
        <source>No reader found</source>
        <translation>未找到读卡器</translation>
    </message>
</context>
<context>
    <name>cardsetup::ReaderTestItem</name>
    <message>
        <source>&amp;Test Reader...</source>
        <translation>测试读卡器(&amp;T)...</translation>
    </message>
</context>
<context>
    <name>cardsetup::ReaderTestWindow</name>
    <message>
        <source>Test Reader</source>
        <translation>测试读卡器</translation>
    </message>
    <message>
        <source>Show numbers</source>
        <translation>显示卡号</translation>
    </message>
    <message>
        <source>Shows card numbers and data in full while pressed</source>
        <translation>按下时完整显示卡号和数据</translation>
    </message>
    <message>
        <source>Get Settings From Device</source>
        <translation>从设备读取设置</translation>
    </message>
    <message>
        <source>Reads the reader in use onto the form, and checks what arrived against its settings</source>
        <translation>将正在使用的读卡器的设置读到窗体上，并按这些设置检查收到的内容</translation>
    </message>
    <message>
        <source>What arrives is checked against the settings on the form, as Set Device would send them; Get Settings From Device puts the reader&apos;s own on the form first.</source>
        <translation>收到的内容会按窗体上的设置（即“设置设备”将发送的设置）检查；“从设备读取设置”会先把读卡器自身的设置读到窗体上。</translation>
    </message>
    <message>
        <source>Hide numbers</source>
        <translation>隐藏卡号</translation>
    </message>
    <message>
        <source>The layout in force is %1.</source>
        <translation>当前使用的布局是 %1。</translation>
    </message>
    <message>
        <source>The layout in force, %1, does not type them so: the desk types with another layout.</source>
        <translation>当前使用的布局 %1 不会这样输入：本机实际使用的是另一种布局。</translation>
    </message>
    <message>
        <source>Reading the settings of the reader in use...</source>
        <translation>正在读取所用读卡器的设置...</translation>
    </message>
    <message>
        <source>The form says: %1</source>
        <translation>窗体显示：%1</translation>
    </message>
    <message>
        <source>The form now has %1; Set Device sends it to the reader.</source>
        <translation>窗体现已设为 %1；“设置设备”会将其发送到读卡器。</translation>
    </message>
</context>
<context>
    <name>cardsetup::SealKeys</name>
    <message>
        <source>environment variable %1 must be exactly %2 hexadecimal digits (0-9, A-F), with no spaces or prefix</source>
        <translation>环境变量 %1 必须恰好是 %2 位十六进制数（0-9、A-F），不带空格或前缀</translation>
    </message>
    <message>
        <source>%1 in %2 must be exactly %3 hexadecimal digits (0-9, A-F), with no spaces or prefix</source>
        <translation>%2 中的 %1 必须恰好是 %3 位十六进制数（0-9、A-F），不带空格或前缀</translation>
    </message>
    <message>
        <source>%1 exists but cannot be read: check its permissions</source>
        <translation>%1 存在但无法读取：请检查其权限</translation>
    </message>
    <message>
        <source>%1 is not a well-formed INI file</source>
        <translation>%1 不是格式正确的 INI 文件</translation>
    </message>
    <message>
        <source>built-in placeholder</source>
        <translation>内置占位值</translation>
    </message>
    <message>
        <source>build setting</source>
        <translation>编译设置</translation>
    </message>
    <message>
        <source>environment</source>
        <translation>环境变量</translation>
    </message>
    <message>
        <source>user configuration file</source>
        <translation>用户配置文件</translation>
    </message>
    <message>
        <source>system configuration file</source>
        <translation>系统配置文件</translation>
    </message>
    <message>
        <source>%1 can be changed by other users (writable by its group or by everyone): make it writable by you alone</source>
        <translation>%1 可被其他用户修改（其所属组或所有人可写）：请设为只有您可写</translation>
    </message>
    <message>
        <source>%1 is in a folder other users can write to: keep it in a folder only you can change</source>
        <translation>%1 位于其他用户可写的文件夹中：请将它放在只有您能修改的文件夹中</translation>
    </message>
    <message>
        <source>%1 belongs to another user: it must be yours or root&apos;s</source>
        <translation>%1 属于其他用户：它必须属于您或 root</translation>
    </message>
    <message>
        <source>%1 is not a regular file: it is not read</source>
        <translation>%1 不是普通文件：不予读取</translation>
    </message>
    <message>
        <source>%1 can be read by every user and holds the sealing key: make it readable by you alone (chmod 600)</source>
        <translation>%1 所有用户均可读取，而其中存有加密密钥：请设为只有您可读（chmod 600）</translation>
    </message>
    <message>
        <source>%1 in %2 must be a whole number from 1 to %3</source>
        <translation>%2 中的 %1 必须是 1 到 %3 之间的整数</translation>
    </message>
    <message>
        <source>there is no folder to keep the history in: neither XDG_STATE_HOME nor HOME is set</source>
        <translation>没有保存历史记录的文件夹：XDG_STATE_HOME 和 HOME 均未设置</translation>
    </message>
</context>
<context>
    <name>cardsetup::SetupApp</name>
    <message>
        <source>&amp;About PELTA SETUP TOOLS...</source>
        <translation>关于 PELTA SETUP TOOLS(&amp;A)...</translation>
    </message>
</context>
<context>
    <name>cardsetup::SetupForm</name>
    <message>
        <source>EXIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Set Device</source>
        <translation>设置设备</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Mag Card Auto-read</source>
        <translation>磁条卡自动读取</translation>
    </message>
    <message>
        <source>RFID CR </source>
        <translation>RFID 回车</translation>
    </message>
    <message>
        <source>Sound On</source>
        <translation>声音提示</translation>
    </message>
    <message>
        <source>RFID Auto-Read</source>
        <translation>RFID 自动读取</translation>
    </message>
    <message>
        <source>Get Settings From Device</source>
        <translation>从设备读取设置</translation>
    </message>
    <message>
        <source>Save Settings to file</source>
        <translation>保存设置到文件</translation>
    </message>
    <message>
        <source>RFID Auto-Read Settings</source>
        <translation>RFID 自动读取设置</translation>
    </message>
    <message>
        <source>UID Auto-Read</source>
        <translation>自动读取 UID</translation>
    </message>
    <message>
        <source>Memory Auto-Read(Hex Data Values)</source>
        <translation>自动读取块数据(十六进制)</translation>
    </message>
    <message>
        <source>Start Read Address:</source>
        <translation>起始块地址：</translation>
    </message>
    <message>
        <source>Blocks to Read:</source>
        <translation>读取块数：</translation>
    </message>
    <message>
        <source>Reading Password:</source>
        <translation>读卡密码：</translation>
    </message>
    <message>
        <source>Magnetic card Auto-Read Settings </source>
        <translation>磁条卡自动读取设置</translation>
    </message>
    <message>
        <source>Track1</source>
        <translation>磁道1</translation>
    </message>
    <message>
        <source>Track2</source>
        <translation>磁道2</translation>
    </message>
    <message>
        <source>Track3</source>
        <translation>磁道3</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track1</source>
        <translation>磁道1末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track2</source>
        <translation>磁道2末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track3</source>
        <translation>磁道3末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the package</source>
        <translation>数据包末尾输出回车</translation>
    </message>
    <message>
        <source>Character Delay (100ms)</source>
        <translation>字符延时(100ms)</translation>
    </message>
    <message>
        <source>Set Default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Information:</source>
        <translation>信息：</translation>
    </message>
    <message>
        <source>RFID SS:</source>
        <translation>起始符：</translation>
    </message>
    <message>
        <source>RFID ES:</source>
        <translation>结束符：</translation>
    </message>
    <message>
        <source>Out Length:</source>
        <translation>输出长度：</translation>
    </message>
    <message>
        <source>Dec Output enable</source>
        <translation>十进制输出</translation>
    </message>
    <message>
        <source>Key Diversify</source>
        <translation>密钥分散</translation>
    </message>
    <message>
        <source>Reverse output</source>
        <translation>反序输出</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>加密</translation>
    </message>
    <message>
        <source>Output_Char</source>
        <translation>输出字符</translation>
    </message>
    <message>
        <source>VARDA Setup Tools v1.5     </source>
        <translation>VARDA 设置工具 v1.5     </translation>
    </message>
    <message>
        <source>Please enter no more than %1 characters.</source>
        <translation>请输入不超过 %1 个字符。</translation>
    </message>
    <message>
        <source>%1: please enter a number from 0 to 255.</source>
        <translation>%1：请输入 0 到 255 之间的数字。</translation>
    </message>
    <message>
        <source>Password: please enter 12 hex digits.</source>
        <translation>密码：请输入 12 位十六进制数字。</translation>
    </message>
</context>
<context>
    <name>cardsetup::cli</name>
    <message>
        <source>--path needs a device path, as &apos;list&apos; shows it</source>
        <translation>--path 需要一个设备路径，即 &apos;list&apos; 所示的路径</translation>
    </message>
    <message>
        <source>--serial needs a serial number, as &apos;list&apos; shows it</source>
        <translation>--serial 需要一个序列号，即 &apos;list&apos; 所示的序列号</translation>
    </message>
    <message>
        <source>--save needs a file name</source>
        <translation>--save 需要一个文件名</translation>
    </message>
    <message>
        <source>--index takes a number from 1 to 65535, not &quot;%1&quot;</source>
        <translation>--index 需要 1 到 65535 之间的数字，而不是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>choose readers one way only: --index, --path, --serial or --all</source>
        <translation>只能用一种方式选择读卡器：--index、--path、--serial 或 --all</translation>
    </message>
    <message>
        <source>environment variable %1 may only be &quot;%2&quot; (a reader in software), or unset for real readers; it is &quot;%3&quot;</source>
        <translation>环境变量 %1 只能为 &quot;%2&quot;（软件模拟的读卡器），使用真实读卡器时不要设置；当前为 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>cannot watch for readers being plugged in: the udev monitor could not be set up</source>
        <translation>无法监视读卡器插入：未能建立 udev 监视</translation>
    </message>
    <message>
        <source>%1: the reader sent %2 bytes of its %3-byte settings record; try again</source>
        <translation>%1：读卡器只发送了其 %3 字节参数记录中的 %2 字节；请重试</translation>
    </message>
    <message>
        <source>reading the settings failed</source>
        <translation>读取参数失败</translation>
    </message>
    <message>
        <source>%1; the profile was not saved</source>
        <translation>%1；配置档案未保存</translation>
    </message>
    <message>
        <source>Saved the settings of reader %1 to %2.</source>
        <translation>已将读卡器 %1 的参数保存到 %2。</translation>
    </message>
    <message>
        <source>reading the settings to keep failed; nothing was sent</source>
        <translation>读取需保留的参数失败；未写入任何内容</translation>
    </message>
    <message>
        <source>a &quot;Card setup.txt&quot; cannot carry these settings; kept those of reader %1: %2</source>
        <translation>&quot;Card setup.txt&quot; 不包含以下参数；已保留读卡器 %1 的值：%2</translation>
    </message>
    <message>
        <source>sending %1 failed %2 times</source>
        <translation>写入%1失败 %2 次</translation>
    </message>
    <message>
        <source>Sent %1 to reader %2.</source>
        <translation>已将%1写入读卡器 %2。</translation>
    </message>
    <message>
        <source>reading the settings back failed</source>
        <translation>回读参数失败</translation>
    </message>
    <message>
        <source>sent:</source>
        <translation>写入：</translation>
    </message>
    <message>
        <source>read back:</source>
        <translation>回读：</translation>
    </message>
    <message>
        <source>the reader did not keep the settings: reader %1 gave back a record other than the one sent</source>
        <translation>读卡器未保存这些参数：读卡器 %1 回读的记录与写入的不同</translation>
    </message>
    <message>
        <source>Read back from reader %1: it keeps them.</source>
        <translation>已从读卡器 %1 回读：参数已保存。</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>failed (see above)</source>
        <translation>失败（见上文）</translation>
    </message>
    <message>
        <source>no reader (status 0xF1)</source>
        <translation>无读卡器（状态 0xF1）</translation>
    </message>
    <message>
        <source>link failure (status 0xFF)</source>
        <translation>通信失败（状态 0xFF）</translation>
    </message>
    <message>
        <source>refused by the reader</source>
        <translation>被读卡器拒绝</translation>
    </message>
    <message>
        <source>verify failed</source>
        <translation>校验失败</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>退出状态 %1</translation>
    </message>
    <message>
        <source>%1 (status %2): </source>
        <translation>%1（状态 %2）：</translation>
    </message>
    <message>
        <source>link failure: the reader did not answer, or not soundly; unplug it and plug it in again, and make sure no other program is using it</source>
        <translation>通信失败：读卡器无应答或应答异常；请拔下后重新插入，并确认没有其他程序在使用它</translation>
    </message>
    <message>
        <source>the reader refused the command with its own status</source>
        <translation>读卡器以其自身的状态码拒绝了该命令</translation>
    </message>
    <message>
        <source>set needs at least one NAME=VALUE</source>
        <translation>set 至少需要一个 NAME=VALUE</translation>
    </message>
    <message>
        <source>Record (hex): %1</source>
        <translation>记录（十六进制）：%1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Try &apos;%1 help&apos;.</source>
        <translation>请运行 &apos;%1 help&apos; 查看说明。</translation>
    </message>
    <message>
        <source>--verbose goes only with commands that talk to a reader</source>
        <translation>--verbose 只能与访问读卡器的命令一起使用</translation>
    </message>
    <message>
        <source>--save writes one reader&apos;s profile: not with --json or --all</source>
        <translation>--save 保存一台读卡器的配置档案：不能与 --json 或 --all 同用</translation>
    </message>
    <message>
        <source>sealing key: %1; seal filler: %2</source>
        <translation>加密密钥：%1；加密填充值：%2</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <source>(cannot be opened: check its permissions and the udev rule, or whether another program holds it)</source>
        <translation>（无法打开：请检查其权限和 udev 规则，或是否有其他程序正在占用）</translation>
    </message>
    <message>
        <source>no reader at %1: see &apos;%2 list&apos;</source>
        <translation>%1 上没有读卡器：请查看 &apos;%2 list&apos;</translation>
    </message>
    <message>
        <source>no reader with serial number %1: see &apos;%2 list&apos;</source>
        <translation>没有序列号为 %1 的读卡器：请查看 &apos;%2 list&apos;</translation>
    </message>
    <message>
        <source>%1 readers at %2: choose one by --path</source>
        <translation>%2 上有 %1 台读卡器：请用 --path 选择一台</translation>
    </message>
    <message>
        <source>%1 readers with serial number %2: choose one by --path</source>
        <translation>序列号为 %2 的读卡器有 %1 台：请用 --path 选择一台</translation>
    </message>
    <message>
        <source>Reader %1 (%2):</source>
        <translation>读卡器 %1（%2）：</translation>
    </message>
    <message>
        <source>path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>serial</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>index</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>%1; nothing was sent</source>
        <translation>%1；未写入任何内容</translation>
    </message>
    <message>
        <source>the settings of %1</source>
        <translation>文件 %1 中的参数</translation>
    </message>
    <message>
        <source>waiting for readers to be plugged in; Ctrl-C ends</source>
        <translation>正在等待插入读卡器；按 Ctrl-C 结束</translation>
    </message>
    <message>
        <source>Stopped: %1 reader done, %2 failed.</source>
        <translation>已停止：完成 %1 台读卡器，失败 %2 台。</translation>
    </message>
    <message>
        <source>Stopped: %1 readers done, %2 failed.</source>
        <translation>已停止：完成 %1 台读卡器，失败 %2 台。</translation>
    </message>
    <message>
        <source>help takes at most one command</source>
        <translation>help 最多接受一个命令</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>未指定命令</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知命令 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 takes no arguments</source>
        <translation>%1 不接受参数</translation>
    </message>
    <message>
        <source>%1 needs at least one NAME=VALUE</source>
        <translation>%1 至少需要一个 NAME=VALUE</translation>
    </message>
    <message>
        <source>%1 takes one FILE</source>
        <translation>%1 需要一个 FILE 参数</translation>
    </message>
    <message>
        <source>cannot seal the password: %1; nothing was sent</source>
        <translation>无法加密密码：%1；未写入任何内容</translation>
    </message>
    <message>
        <source>the factory settings</source>
        <translation>出厂参数</translation>
    </message>
    <message>
        <source>the changed settings</source>
        <translation>修改后的参数</translation>
    </message>
    <message>
        <source>writing to standard output failed</source>
        <translation>写入标准输出失败</translation>
    </message>
    <message>
        <source>cannot create: %1</source>
        <translation>无法创建：%1</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>无法写入：%1</translation>
    </message>
    <message>
        <source>Usage: card-setup-cli [OPTIONS] COMMAND [ARGUMENTS]

Sets up the USB card reader (vendor 0801, product 0005) from a terminal or a script.
</source>
        <translation>用法：card-setup-cli [选项] 命令 [参数]

从终端或脚本设置 USB 读卡器（厂商 0801，产品 0005）。
</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>用于 %1：%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>命令：</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>%1 goes only with %2</source>
        <translation>%1 只能与 %2 一起使用</translation>
    </message>
    <message>
        <source>%1 go only with %2</source>
        <translation>%1 只能与 %2 一起使用</translation>
    </message>
    <message>
        <source>the attached readers: index, device path, maker, product, serial number</source>
        <translation>列出已连接的读卡器：序号、设备路径、厂商、产品、序列号</translation>
    </message>
    <message>
        <source>the reader&apos;s settings, as hex and as named fields, or saved as a profile</source>
        <translation>读取读卡器的参数，以十六进制和逐项字段显示，或保存为配置档案</translation>
    </message>
    <message>
        <source>send the factory settings to the reader</source>
        <translation>向读卡器写入出厂参数</translation>
    </message>
    <message>
        <source>send the settings of FILE: a profile, or a &quot;Card setup.txt&quot;</source>
        <translation>写入 FILE 中的参数：配置档案，或 &quot;Card setup.txt&quot;</translation>
    </message>
    <message>
        <source>change single settings on the reader (the names &apos;read --json&apos; shows)</source>
        <translation>修改读卡器上的单项参数（名称同 &apos;read --json&apos; 所示）</translation>
    </message>
    <message>
        <source>decode a profile or a saved settings file; needs no reader</source>
        <translation>解读配置档案或已保存的设置文件；无需读卡器</translation>
    </message>
    <message>
        <source>write FILE to every reader plugged in, until Ctrl-C</source>
        <translation>向每台新插入的读卡器写入 FILE，直到按下 Ctrl-C</translation>
    </message>
    <message>
        <source>this text, or the help of one command</source>
        <translation>显示本说明，或某个命令的说明</translation>
    </message>
    <message>
        <source>use the N-th attached reader, as &apos;list&apos; numbers them (1 when not given)</source>
        <translation>使用第 N 台已连接的读卡器，编号同 &apos;list&apos;（默认为 1）</translation>
    </message>
    <message>
        <source>use the reader at this device path</source>
        <translation>使用该设备路径上的读卡器</translation>
    </message>
    <message>
        <source>use the reader with this serial number</source>
        <translation>使用该序列号的读卡器</translation>
    </message>
    <message>
        <source>do not read the settings back to check them</source>
        <translation>不回读参数进行校验</translation>
    </message>
    <message>
        <source>also write the readers plugged in before it started</source>
        <translation>也写入启动前已插入的读卡器</translation>
    </message>
    <message>
        <source>trace every report to and from the reader on standard error</source>
        <translation>在标准错误输出上记录与读卡器往来的每个报文</translation>
    </message>
    <message>
        <source>the version, the hidapi version and where the sealing key comes from</source>
        <translation>显示版本、hidapi 版本以及加密密钥的来源</translation>
    </message>
    <message>
        <source>the help of the command it goes with</source>
        <translation>显示所跟命令的说明</translation>
    </message>
    <message>
        <source>settings outside the record rules, corrected for reader %1: %2</source>
        <translation>超出记录规则的参数，已为读卡器 %1 更正：%2</translation>
    </message>
    <message>
        <source>reader %1: %2; nothing was sent</source>
        <translation>读卡器 %1：%2；未写入任何内容</translation>
    </message>
    <message>
        <source>cleared with these changes on reader %1, as the record rules require: %2</source>
        <translation>按记录规则，读卡器 %1 上随这些修改一并清除：%2</translation>
    </message>
    <message>
        <source>%1 (sealed)</source>
        <translation>%1（已加密）</translation>
    </message>
    <message>
        <source>Spare bits (hex)</source>
        <translation>备用位（十六进制）</translation>
    </message>
    <message>
        <source>settings outside the record rules, taken as the rules correct them: %1</source>
        <translation>超出记录规则的参数，已按规则更正：%1</translation>
    </message>
    <message>
        <source>Reads the reader&apos;s settings record and prints it as one line of hex and then setting by
setting: every flag as yes or no, sentinels as characters (in quotes; others as their code),
numbers in decimal. The password is shown only sealed, as the reader keeps it.
  --json        print its profile, the JSON object --save writes (with --all: one array, an
                entry per reader, its profile as &quot;settings&quot;)
  --save FILE   write the record to FILE as a profile instead (JSON: every setting by name,
                the password sealed, bits that no setting owns as &quot;spare&quot;), replacing FILE in
                one step; &apos;write FILE&apos; sends it to other readers exactly as it is
</source>
        <translation>读取读卡器的参数记录，先以一行十六进制显示，再逐项列出参数：
开关显示为“是”或“否”，起止符显示为字符（加引号；不可显示的字符显示其编码），
数值以十进制显示。密码只以读卡器保存的加密形式显示。
  --json        输出其配置档案，即 --save 写入的 JSON 对象（与 --all 同用时：一个数组，
                每台读卡器一项，其配置档案在 &quot;settings&quot; 中）
  --save FILE   改为将记录作为配置档案写入 FILE（JSON：按名称列出每个参数，密码保持
                加密，不属于任何参数的位放在 &quot;spare&quot; 中），一步替换 FILE；
                &apos;write FILE&apos; 会将其原样写入其他读卡器
</translation>
    </message>
    <message>
        <source>Checks and decodes a profile or a saved settings file, like &apos;read&apos; does for a reader; needs
no reader. The password stays sealed: only its sealed bytes are shown.
  --json   print the profile of its settings, as &apos;read --json&apos; does
</source>
        <translation>检查并解读配置档案或已保存的设置文件，与 &apos;read&apos; 对读卡器的显示相同；
无需读卡器。密码保持加密：只显示加密后的字节。
  --json   输出其参数的配置档案，与 &apos;read --json&apos; 相同
</translation>
    </message>
    <message>
        <source>no reading password was typed</source>
        <translation>未输入读卡密码</translation>
    </message>
    <message>
        <source>standard input holds no reading password (password=- reads one line)</source>
        <translation>标准输入中没有读卡密码（password=- 读取一行）</translation>
    </message>
    <message>
        <source>the line given for the reading password is too long to be one</source>
        <translation>作为读卡密码给出的这一行过长，不可能是读卡密码</translation>
    </message>
    <message>
        <source>cannot read the reading password: %1</source>
        <translation>无法读取读卡密码：%1</translation>
    </message>
    <message>
        <source>interrupted while waiting for the reading password</source>
        <translation>等待读卡密码时被中断</translation>
    </message>
    <message>
        <source>setting &quot;password&quot; without a value asks for it on a terminal, and standard input is not one: give password=- to read it from standard input</source>
        <translation>不带值的参数 &quot;password&quot; 要在终端上询问密码，而标准输入不是终端：请用 password=- 从标准输入读取</translation>
    </message>
    <message>
        <source>Reading password (12 hex digits, not shown): </source>
        <translation>读卡密码（12 位十六进制数，不显示）：</translation>
    </message>
    <message>
        <source>no reader found: is it plugged in, and may this user open it? (see &apos;man card-setup-cli&apos;)</source>
        <translation>未找到读卡器：是否已插入？当前用户是否有权打开？（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>no reader number %1 found: see &apos;%2 list&apos; for the readers this user can open (and &apos;man card-setup-cli&apos;)</source>
        <translation>未找到第 %1 号读卡器：请用 &apos;%2 list&apos; 查看当前用户可打开的读卡器（另见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>the reader at %1 cannot be opened: check its permissions and the udev rule, or whether another program holds it (see &apos;man card-setup-cli&apos;)</source>
        <translation>无法打开 %1 上的读卡器：请检查其权限和 udev 规则，或是否有其他程序正在占用（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>the reader with serial number %1 cannot be opened: check its permissions and the udev rule, or whether another program holds it (see &apos;man card-setup-cli&apos;)</source>
        <translation>无法打开序列号为 %1 的读卡器：请检查其权限和 udev 规则，或是否有其他程序正在占用（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>no reader found: is one plugged in, and may this user open it? (see &apos;man card-setup-cli&apos;)</source>
        <translation>未找到读卡器：是否已插入读卡器？当前用户是否有权打开？（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>warning: the password sealing key and filler are the built-in placeholders: a reader cannot open a password sealed under that (set %1 and %2, or %3 and %4 in card-setup.conf: see &apos;man card-setup-cli&apos;)</source>
        <translation>警告：密码加密密钥和填充值均为内置占位值：读卡器无法解开用它加密的密码（请设置 %1 和 %2，或 card-setup.conf 中的 %3 和 %4：见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>warning: the password sealing key is the built-in placeholder: a reader cannot open a password sealed under that (set %1 and %2, or %3 and %4 in card-setup.conf: see &apos;man card-setup-cli&apos;)</source>
        <translation>警告：密码加密密钥为内置占位值：读卡器无法解开用它加密的密码（请设置 %1 和 %2，或 card-setup.conf 中的 %3 和 %4：见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>warning: the password sealing filler is the built-in placeholder: a reader cannot open a password sealed under that (set %1 and %2, or %3 and %4 in card-setup.conf: see &apos;man card-setup-cli&apos;)</source>
        <translation>警告：密码加密填充值为内置占位值：读卡器无法解开用它加密的密码（请设置 %1 和 %2，或 card-setup.conf 中的 %3 和 %4：见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>Lists the attached readers, one a line: the index that --index takes, the device path, the
maker and product names and the serial number where the reader gives them.
An interface that this user cannot open is listed without an index: check the udev rule and
the permissions of the path, or whether another program holds it (see &apos;man card-setup-cli&apos;).
  --json   print the same as one JSON array of objects: index (null when it cannot be
           opened), path, manufacturer, product, serial, openable
Exit status 2 when no reader can be opened.
</source>
        <translation>列出已连接的读卡器，每行一台：--index 所用的序号、设备路径、厂商和产品名称，
以及读卡器提供的序列号。
当前用户无法打开的接口不带序号列出：请检查 udev 规则和该路径的权限，
或是否有其他程序正在占用（见 &apos;man card-setup-cli&apos;）。
  --json   以一个 JSON 对象数组输出相同内容：index（无法打开时为 null）、
           path、manufacturer、product、serial、openable
没有可打开的读卡器时，退出状态为 2。
</translation>
    </message>
    <message>
        <source>stopping once the exchange with the reader in progress is complete (Ctrl-C again ends at once)</source>
        <translation>正在停止：与读卡器的当前交互完成后即停止（再按一次 Ctrl-C 立即结束）</translation>
    </message>
    <message>
        <source>ended at once: a reader that was being set up may hold its old settings or the new ones; read it to see which</source>
        <translation>已立即结束：正在设置的读卡器可能仍是旧参数，也可能已是新参数；请读取以确认</translation>
    </message>
    <message>
        <source>%1 with serial number %2</source>
        <translation>%1（序列号 %2）</translation>
    </message>
    <message>
        <source>%1 at USB bus %2, device %3</source>
        <translation>%1（USB 总线 %2，设备 %3）</translation>
    </message>
    <message>
        <source>watching for readers stopped: the udev monitor failed (%1)</source>
        <translation>已停止监视读卡器：udev 监视出错（%1）</translation>
    </message>
    <message>
        <source>cannot watch for readers being plugged in: no udev daemon is running (there is no %1), so none would ever be reported; use --poll to look for them every half second instead</source>
        <translation>无法监视读卡器插入：没有运行 udev 守护进程（不存在 %1），因此不会收到任何插入通知；请改用 --poll，每半秒查找一次读卡器</translation>
    </message>
    <message>
        <source>stopped before %1 went to reader %2; it was not changed</source>
        <translation>在将%1写入读卡器 %2 之前已停止；该读卡器未被改动</translation>
    </message>
    <message>
        <source>stopped before reader %1 was read</source>
        <translation>在读取读卡器 %1 之前已停止</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已中止</translation>
    </message>
    <message>
        <source>Stopped: %1 done, %2 failed, %3 stopped before they were done.</source>
        <translation>已停止：完成 %1 台读卡器，失败 %2 台，%3 台未完成即中止。</translation>
    </message>
    <message>
        <source>look for new readers every half second instead of asking udev</source>
        <translation>每半秒查找一次新读卡器，而不通过 udev 获知</translation>
    </message>
    <message>
        <source>compare the reader with FILE as &apos;write&apos; would send it; sends nothing</source>
        <translation>将读卡器与 FILE 按 &apos;write&apos; 写入时的内容比较；不写入任何内容</translation>
    </message>
    <message>
        <source>Reader %1 holds the settings of %2.</source>
        <translation>读卡器 %1 的参数与 %2 相同。</translation>
    </message>
    <message>
        <source>Reader %1 differs from %2 in %3 settings:</source>
        <translation>读卡器 %1 与 %2 有 %3 项参数不同：</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>reader</source>
        <translation>读卡器</translation>
    </message>
    <message>
        <source>The password is sealed under another key than this program&apos;s: it cannot be opened here.</source>
        <translation>密码是用另一个密钥加密的，不是本程序的密钥：在此无法解密。</translation>
    </message>
    <message>
        <source>the password is sealed under another key than this program&apos;s</source>
        <translation>密码是用另一个密钥加密的，不是本程序的密钥</translation>
    </message>
    <message>
        <source>%1 readers attached; using reader %2 (%3, serial %4); choose with --index, --path, --serial or --all</source>
        <translation>连接了 %1 个读卡器；使用读卡器 %2（%3，序列号 %4）；可用 --index、--path、--serial 或 --all 选择</translation>
    </message>
    <message>
        <source>  settings that differ:</source>
        <translation>  不同的参数：</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>read back</source>
        <translation>回读</translation>
    </message>
    <message>
        <source>%1 cannot be opened: check its permissions and the udev rule (see &apos;man card-setup-cli&apos;)</source>
        <translation>无法打开 %1：请检查其权限和 udev 规则（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>Environment:
  CARD_SETUP_READER=virtual   use a reader in software instead of a real one (the only value
                              it takes; unset for real readers)
  CARD_SETUP_DEVICE_KEY, CARD_SETUP_SEAL_FILLER
                              the password sealing key (16 hex digits) and filler (4 hex
                              digits) shared with the reader firmware, over those of the
                              configuration files and the built-in ones
</source>
        <translation>环境变量：
  CARD_SETUP_READER=virtual   使用软件模拟的读卡器代替真实读卡器（只接受此值；
                              使用真实读卡器时不要设置）
  CARD_SETUP_DEVICE_KEY, CARD_SETUP_SEAL_FILLER
                              与读卡器固件共用的密码加密密钥（16 位十六进制数）和
                              填充值（4 位十六进制数），优先于配置文件和内置值
</translation>
    </message>
    <message>
        <source>%1 (serial %2)</source>
        <translation>%1（序列号 %2）</translation>
    </message>
    <message>
        <source>the reader changed between two steps: it was %1, and is now %2; taken as no reader</source>
        <translation>读卡器在两步之间发生了变化：原为 %1，现为 %2；按无读卡器处理</translation>
    </message>
    <message>
        <source>link failure (status FF): the reader did not answer, or not soundly</source>
        <translation>通信失败（状态 FF）：读卡器无应答，或应答异常</translation>
    </message>
    <message>
        <source>the reader answered with a status of its own (printed in hex)</source>
        <translation>读卡器返回了自身的状态码（以十六进制显示）</translation>
    </message>
    <message>
        <source>stopped by Ctrl-C before every reader was done</source>
        <translation>在所有读卡器完成之前被 Ctrl-C 中止</translation>
    </message>
    <message>
        <source>stopped by SIGTERM before every reader was done</source>
        <translation>在所有读卡器完成之前被 SIGTERM 中止</translation>
    </message>
    <message>
        <source>With --all and watch, the highest status of the readers that failed, else 130 or 143 when
one was stopped.
</source>
        <translation>使用 --all 和 watch 时，取失败读卡器中最高的状态；没有失败而有读卡器被中止时，
为 130 或 143。
</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>退出状态：</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;: did you mean &quot;%2&quot;?</source>
        <translation>未知命令 &quot;%1&quot;：您是不是要输入 &quot;%2&quot;？</translation>
    </message>
    <message>
        <source>The names of the settings, as set, read --json and profiles spell them, beside their labels on the form:</source>
        <translation>各参数的名称（set、read --json 和配置档案中的写法）及其在设置窗口上的标签：</translation>
    </message>
    <message>
        <source>%1, in plain: 12 hex digits, sealed before they are sent (set only)</source>
        <translation>%1，明文：12 位十六进制数，写入前加密（仅用于 set）</translation>
    </message>
    <message>
        <source>Prints the overview, or the help of one command (the same as COMMAND --help).
&apos;help settings&apos; lists the settings&apos; names, as set, read --json and profiles spell them, beside
their labels on the form.
</source>
        <translation>显示概述，或某个命令的说明（与 COMMAND --help 相同）。
&apos;help settings&apos; 列出各参数的名称（set、read --json 和配置档案中的写法）及其在设置窗口上的标签。
</translation>
    </message>
    <message>
        <source>%1 Nothing was sent.</source>
        <translation>%1未写入任何内容。</translation>
    </message>
    <message>
        <source>no reader at %1 could be opened: is it plugged in, and may this user open it? (see &apos;man card-setup-cli&apos;)</source>
        <translation>无法打开 %1 处的读卡器：是否已插入？当前用户是否有权打开？（见 &apos;man card-setup-cli&apos;）</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;: did you mean &quot;%2&quot;?</source>
        <translation>未知参数 &quot;%1&quot;：您是不是要输入 &quot;%2&quot;？</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;: &apos;card-setup-cli help settings&apos; lists the names</source>
        <translation>未知参数 &quot;%1&quot;：&apos;card-setup-cli help settings&apos; 列出了所有参数名称</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>Sends the settings of FILE to the reader. FILE is either
  - a profile (&apos;read --save&apos; or &apos;read --json&apos;, perhaps edited by hand): every setting is sent
    as it stands; or
  - a &quot;Card setup.txt&quot; saved by the setup form. Such a file cannot carry the output length
    (Out Length), &quot;Encrypted&quot;, &quot;Reverse output&quot;, &quot;Output_Char&quot;, &quot;Dec Output enable&quot; and
    &quot;Key Diversify&quot;: these are read from the reader first and kept as they are, and standard
    error says which values were kept.
The file is checked first; a bad file is reported, naming what is wrong, and nothing is sent.
Settings the reader&apos;s record rules do not keep together are sent as the rules correct them,
as the setup form would send them, and standard error names them. A failed send is tried
again, three attempts in all. Then the settings are read back and compared byte for byte: a
difference is exit status 5, with both records in hex and the settings that differ by name.
What the reader held is kept in its history first (see &apos;history --help&apos;); &apos;restore&apos; puts it
back. FILE may also be a history entry: its &quot;before&quot; is sent.
  --json         print the outcome as JSON instead (see &apos;verify --help&apos;)
  --no-verify    do not read them back
  --no-history   do not keep what the reader held
</source>
        <translation>将 FILE 中的参数写入读卡器。FILE 可以是
  - 配置档案（&apos;read --save&apos; 或 &apos;read --json&apos; 生成，可手工修改）：每个参数按原样写入；或
  - 设置窗口保存的 &quot;Card setup.txt&quot;。这种文件不包含输出长度
    （Out Length）、&quot;Encrypted&quot;、&quot;Reverse output&quot;、&quot;Output_Char&quot;、&quot;Dec Output enable&quot; 和
    &quot;Key Diversify&quot;：这些参数先从读卡器读取并保持不变，标准错误输出中
    会列出保留的值。
写入前先检查文件；文件有误时报告错在何处，不写入任何内容。
读卡器的记录规则不允许同时存在的参数，按规则更正后写入（与设置窗口写入的相同），
标准错误输出中会列出这些参数。写入失败时会重试，共尝试三次。
随后回读参数并逐字节比较：如有差异，退出状态为 5，并以十六进制显示两条记录，同时按名称列出不同的参数。
读卡器原有的参数先保存到其历史记录中（见 &apos;history --help&apos;）；&apos;restore&apos; 可将其恢复。
FILE 也可以是历史记录条目：写入其 &quot;before&quot;。
  --json         以 JSON 输出结果（见 &apos;verify --help&apos;）
  --no-verify    不回读参数
  --no-history   不保存读卡器原有的参数
</translation>
    </message>
    <message>
        <source>Changes single settings on the reader: reads its record, changes the named settings, sends it
and reads it back to check it. NAME is a name that &apos;read --json&apos; shows and &apos;help settings&apos;
lists beside its label on the form; VALUE is
  flags                  true or false (also yes/no, on/off, 1/0)
  numbers                0 to 255, in decimal or as 0x and hex
  sentinels              one printable character, or its code as 0x and hex
  passwordSealed         the eight sealed bytes as 16 hex digits
and &quot;password&quot; takes the reading password in plain, 12 hex digits: it is sealed under the
sealing key before it is sent, and never printed. password=- reads it from standard input (one
line); &quot;password&quot; alone asks for it on the terminal, without echo. Given as password=HEX, it
can be seen by other users while the command runs, and stays in the shell&apos;s history.
What depends on a setting goes with it:
magnetic reading off clears the tracks, their sentinels and carriage returns, one RFID mode
switched on (uidAutoRead or memoryAutoRead) clears the other, and standard error names what
was cleared. A setting whose master is off, or whose rival is on, cannot be set (switch the
master on in the same command). An unknown name, a bad value or such a setting is exit
status 1 with a message naming the setting, and nothing is sent. The record read is kept in
the reader&apos;s history before the changed one is sent (see &apos;history --help&apos;).
  --json         print the outcome as JSON instead (see &apos;verify --help&apos;)
  --no-verify    do not read the record back
  --no-history   do not keep what the reader held
</source>
        <translation>修改读卡器上的单项参数：读取其记录，修改指定的参数，写回后再回读校验。
NAME 为 &apos;read --json&apos; 所示、&apos;help settings&apos; 与其在设置窗口上的标签一同列出的名称；VALUE 为
  开关                   true 或 false（也可用 yes/no、on/off、1/0）
  数值                   0 到 255，十进制或 0x 加十六进制
  起止符                 一个可显示字符，或 0x 加十六进制的字符编码
  passwordSealed         加密后的八个字节，16 位十六进制数
&quot;password&quot; 接受明文读卡密码，12 位十六进制数：写入前用加密密钥加密，
且从不显示。password=- 从标准输入读取密码（一行）；只写 &quot;password&quot; 时在终端上
提示输入，不回显。以 password=HEX 给出时，命令运行期间其他用户可以看到它，
并且会留在 shell 的历史记录中。
依赖某个参数的参数随之变化：关闭磁条卡读取会清除磁道、其起止符
和回车设置，开启一种 RFID 读取方式（uidAutoRead 或 memoryAutoRead）会清除另一种，
标准错误输出中会列出被清除的参数。
主参数关闭（或对立参数开启）时，依赖它的参数不能设置（可在同一命令中开启主参数）。
名称未知、取值有误或设置这样的参数时退出状态为 1，并给出指明该参数的提示，
不写入任何内容。写入修改后的记录之前，读取到的记录先保存到读卡器的历史记录中
（见 &apos;history --help&apos;）。
  --json         以 JSON 输出结果（见 &apos;verify --help&apos;）
  --no-verify    不回读记录
  --no-history   不保存读卡器原有的参数
</translation>
    </message>
    <message>
        <source>--wait takes a number of seconds from 0 to %1, not &quot;%2&quot;</source>
        <translation>--wait 需要 0 到 %1 之间的秒数，而不是 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>wait up to SECONDS for a reader that another card-setup program is using</source>
        <translation>读卡器正被另一个 card-setup 程序使用时，最多等待 SECONDS 秒</translation>
    </message>
    <message>
        <source>--wait goes only with commands that talk to a reader</source>
        <translation>--wait 只能与访问读卡器的命令一起使用</translation>
    </message>
    <message>
        <source>no reader found (status F1): not plugged in, not permitted, held by another program, or in use by another card-setup program</source>
        <translation>未找到读卡器（状态 F1）：未插入、无权限、被其他程序占用，或正被另一个 card-setup 程序使用</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>未写入任何内容</translation>
    </message>
    <message>
        <source>%1: reader %2 is in use by another card-setup program; --wait SECONDS waits for it</source>
        <translation>%1：读卡器 %2 正被另一个 card-setup 程序使用；--wait SECONDS 可等待其用完</translation>
    </message>
    <message>
        <source>%1: %2 belongs to device %3:%4, not to a reader (%5:%6); nothing was sent to it</source>
        <translation>%1：%2 属于设备 %3:%4，不是读卡器（%5:%6）；未向其写入任何内容</translation>
    </message>
    <message>
        <source>reader %1 held a password sealed under another key than this program&apos;s; it now holds one sealed under this program&apos;s key</source>
        <translation>读卡器 %1 原有的密码是用另一个密钥加密的，不是本程序的密钥；现在它保存的是用本程序的密钥加密的密码</translation>
    </message>
    <message>
        <source>ended at once: nothing had been sent to a reader</source>
        <translation>已立即结束：尚未向读卡器写入任何内容</translation>
    </message>
    <message>
        <source>reading the settings to be replaced failed; nothing was sent</source>
        <translation>读取将被替换的参数失败；未写入任何内容</translation>
    </message>
    <message>
        <source>a &quot;Card setup.txt&quot; does not carry %1 and %2: taken as off</source>
        <translation>&quot;Card setup.txt&quot; 不包含 %1 和 %2：按关闭处理</translation>
    </message>
    <message>
        <source>--layout: xkb-data has no layout &quot;%1&quot;</source>
        <translation>--layout：xkb-data 中没有键盘布局 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>xkb-data has no layout %1: passed over</source>
        <translation>xkb-data 中没有键盘布局 %1：已跳过</translation>
    </message>
    <message>
        <source>xkb-data cannot be read: is the xkb-data package installed?</source>
        <translation>无法读取 xkb-data：是否已安装 xkb-data 软件包？</translation>
    </message>
    <message>
        <source>decode what the reader types on this desk: swipe cards, present tags</source>
        <translation>解码读卡器在本机上输入的内容：刷卡或放置感应卡</translation>
    </message>
    <message>
        <source>Shows what the reader types on this desk, card by card. Swipe cards or present tags, and each
one is decoded against the reader&apos;s settings (read from the reader, or from --settings FILE
without one): its tracks with their sentinels and carriage returns, or the tag&apos;s output, each
part said to have arrived as the settings say or not; a card&apos;s number with its Luhn check, and
a tag&apos;s number as it arrived and as &quot;Dec Output enable&quot; and &quot;Reverse output&quot; would have the
reader type it, naming the settings for each.
Card numbers and names are masked (411111******1111) unless --show-numbers is given. What
arrives is read from the terminal without echo, so that no card number stays on the screen, or
from standard input when that is not a terminal; it is written nowhere else. A card ends at its
last carriage return, or after a pause longer than the character delay allows (from standard
input that is not a terminal: at its end).
  --json            one JSON object per card, one a line
  --settings FILE   decode with the settings of FILE (a profile or a &quot;Card setup.txt&quot;)
  --layout LAYOUT   the keyboard layout what arrives came through, as xkb-data names it (&quot;de&quot;,
                    &quot;de:nodeadkeys&quot;; by default the one in force, as &apos;keys&apos; finds it): the
                    reader&apos;s characters are read back through it, and each one it changes is
                    named
  --show-numbers    show card numbers and names unmasked
  --count N         stop after N cards
Exit status 0 when every card arrived as the settings say, 5 when something differs (each part
named), 130 on Ctrl-C.
</source>
        <translation>逐张显示读卡器在本机上输入的内容。刷卡或放置感应卡，每张卡都按读卡器的参数解码（从读卡器
读取，或不用读卡器而取 --settings FILE 的参数）：磁道及其起始符、结束符和回车，或感应卡的
输出，逐部分说明是否按参数到达；卡号及其 Luhn 校验结果；感应卡卡号按到达的样子，以及按
&quot;十进制输出&quot;和&quot;反序输出&quot;时读卡器会输入的样子，并列出各自对应的参数。
除非给出 --show-numbers，卡号和姓名均以掩码显示（411111******1111）。到达的内容从终端
读取且不回显，屏幕上不会留下卡号；标准输入不是终端时从标准输入读取；不会写到其他任何地方。
一张卡在其最后一个回车处结束，或在停顿超过字符延时所允许的时间后结束（标准输入不是终端时：
在输入结束处）。
  --json            每张卡输出一个 JSON 对象，每行一个
  --settings FILE   按 FILE（配置档案或设置文件 &quot;Card setup.txt&quot;）中的参数解码
  --layout LAYOUT   到达内容所经过的键盘布局，按 xkb-data 的名称（&quot;de&quot;、&quot;de:nodeadkeys&quot;；
                    默认为当前生效的布局，与 &apos;keys&apos; 查找的相同）：读卡器的字符经由它
                    反推回来，它改变的每个字符都会列出
  --show-numbers    不加掩码显示卡号和姓名
  --count N         读到 N 张卡后停止
每张卡都按参数到达时退出状态为 0，有不同之处时为 5（逐部分列出），按 Ctrl-C 时为 130。
</translation>
    </message>
    <message>
        <source>check what a keyboard layout makes of the keys the reader presses</source>
        <translation>检查键盘布局如何处理读卡器所按的键</translation>
    </message>
    <message>
        <source>The keyboard-layout check. The reader types as a US keyboard does (it sends keys, not
characters), so the desk&apos;s layout decides what arrives. For each character the settings make
the reader type (of the reader, or of FILE: a profile or a &quot;Card setup.txt&quot;): the sentinels,
the carriage return, the digits and letters of the tracks and the tag&apos;s digits, it prints
those the layout types otherwise, with the key and Shift the reader presses and what arrives:
another character, nothing, or a dead key that waits for the next character; and, for each
sentinel it changes, sentinels the layout types unchanged.
  --json            print one JSON object instead
  --layout LAYOUT   check this layout of xkb-data (&quot;de&quot;, &quot;de:nodeadkeys&quot;) instead of the one
                    in force: the X server&apos;s, else XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT,
                    else XKBLAYOUT and XKBVARIANT of /etc/default/keyboard, else the US layout
Exit status 0 when the layout types every character as the reader means it, 5 otherwise.
</source>
        <translation>键盘布局检查。读卡器按美式键盘输入（它发送的是按键，不是字符），因此本机的键盘布局决定
到达的内容。对参数（读卡器的，或 FILE 的：配置档案或 &quot;Card setup.txt&quot;）使读卡器输入的每个
字符：起始符、结束符、回车、磁道中的数字和字母以及感应卡的数字，列出该布局输入结果不同的
字符，以及读卡器所按的键和 Shift、实际到达的内容：另一个字符、什么都没有，或等待下一个字符
的死键；对布局改变的每个起始符或结束符，列出该布局原样输入的替代字符。
  --json            改为输出一个 JSON 对象
  --layout LAYOUT   检查 xkb-data 中的这个布局（&quot;de&quot;、&quot;de:nodeadkeys&quot;），而不是当前生效的
                    布局：X 服务器的，其次为 XKB_DEFAULT_LAYOUT 和 XKB_DEFAULT_VARIANT，
                    再次为 /etc/default/keyboard 中的 XKBLAYOUT 和 XKBVARIANT，最后为美式布局
该布局输入的每个字符都与读卡器的本意相同时退出状态为 0，否则为 5。
</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings 需要一个文件名</translation>
    </message>
    <message>
        <source>--layout takes a layout as xkb-data names it, with a variant after &apos;:&apos; if any (de, de:nodeadkeys), not &quot;%1&quot;</source>
        <translation>--layout 需要 xkb-data 中的布局名称，如有变体则写在 &apos;:&apos; 之后（de、de:nodeadkeys），而不是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--count takes a number from 1 to 1000000, not &quot;%1&quot;</source>
        <translation>--count 需要 1 到 1000000 之间的数字，而不是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>decode with the settings of FILE instead of the reader&apos;s</source>
        <translation>按 FILE 中的参数解码，而不是读卡器的参数</translation>
    </message>
    <message>
        <source>the desk&apos;s keyboard layout, as xkb-data names it (de, de:nodeadkeys)</source>
        <translation>本机的键盘布局，按 xkb-data 的名称（de、de:nodeadkeys）</translation>
    </message>
    <message>
        <source>show card numbers and names unmasked</source>
        <translation>不加掩码显示卡号和姓名</translation>
    </message>
    <message>
        <source>stop after N cards</source>
        <translation>读到 N 张卡后停止</translation>
    </message>
    <message>
        <source>Keyboard layout: %1 (%2)</source>
        <translation>键盘布局：%1（%2）</translation>
    </message>
    <message>
        <source>Swipe a card or present a tag (Ctrl-C ends)</source>
        <translation>请刷卡或放置感应卡（按 Ctrl-C 结束）</translation>
    </message>
    <message>
        <source>cannot read what the reader types</source>
        <translation>无法读取读卡器输入的内容</translation>
    </message>
    <message>
        <source>no card arrived</source>
        <translation>没有读到卡</translation>
    </message>
    <message>
        <source>%1 takes at most one FILE</source>
        <translation>%1 最多接受一个 FILE</translation>
    </message>
    <message>
        <source>magnetic stripe</source>
        <translation>磁条卡</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>感应卡</translation>
    </message>
    <message>
        <source>neither</source>
        <translation>均不是</translation>
    </message>
    <message>
        <source>Track %1:</source>
        <translation>磁道 %1：</translation>
    </message>
    <message>
        <source>not on this card</source>
        <translation>此卡上没有</translation>
    </message>
    <message>
        <source>Luhn check passed</source>
        <translation>Luhn 校验通过</translation>
    </message>
    <message>
        <source>Luhn check failed</source>
        <translation>Luhn 校验未通过</translation>
    </message>
    <message>
        <source>Card number: %1 (%2)</source>
        <translation>卡号：%1（%2）</translation>
    </message>
    <message>
        <source>Cardholder: %1</source>
        <translation>持卡人：%1</translation>
    </message>
    <message>
        <source>Tag number as it arrived: %1</source>
        <translation>到达的感应卡卡号：%1</translation>
    </message>
    <message>
        <source>Tag memory as it arrived: %1</source>
        <translation>到达的感应卡存储数据：%1</translation>
    </message>
    <message>
        <source>The number as the reader can type it:</source>
        <translation>读卡器可输入的卡号形式：</translation>
    </message>
    <message>
        <source>(as set)</source>
        <translation>（按当前参数）</translation>
    </message>
    <message>
        <source>arrived as the settings say</source>
        <translation>按参数到达</translation>
    </message>
    <message>
        <source>differs from the settings</source>
        <translation>与参数不符</translation>
    </message>
    <message>
        <source>Card %1 (%2): %3</source>
        <translation>第 %1 张卡（%2）：%3</translation>
    </message>
    <message>
        <source>It types every character the reader sends as the reader means it.</source>
        <translation>该布局输入的每个字符都与读卡器发送的本意相同。</translation>
    </message>
    <message>
        <source>The reader types as a US keyboard; this layout types %1 of its characters otherwise:</source>
        <translation>读卡器按美式键盘输入；该布局对其中 %1 个字符的输入结果不同：</translation>
    </message>
    <message>
        <source>Sentinels this layout types unchanged:</source>
        <translation>该布局原样输入的起始符或结束符：</translation>
    </message>
    <message>
        <source>none among the usual ones</source>
        <translation>常用字符中没有</translation>
    </message>
    <message>
        <source>Waits for readers to be plugged in and writes FILE (a profile or a &quot;Card setup.txt&quot;, as
&apos;write&apos; does) to each one as it appears, reading it back to check it. One line per reader:
time, device path, serial number, outcome. Ctrl-C ends it, once the reader in progress is
done, with a count of the readers done and failed; the exit status is 0 when every reader
it met was done. It hears of readers through udev: where no udev daemon runs, it says so
and ends with status 2. What each reader held is kept in its history first.
  --json              one JSON object per reader and line, as write --json gives it; the
                      count at the end goes to standard error
  --include-present   also write the readers already plugged in when it starts
  --poll              look for new readers every half second instead of asking udev
  --no-history        do not keep what the readers held
</source>
        <translation>等待读卡器插入，每插入一台就写入 FILE（配置档案或 &quot;Card setup.txt&quot;，与
&apos;write&apos; 相同），并回读校验。每台读卡器一行：
时间、设备路径、序列号、结果。按 Ctrl-C 结束（先完成正在处理的读卡器），并统计
完成和失败的读卡器数量；遇到的每台读卡器都已完成时，退出状态为 0。读卡器的插入
由 udev 通知：没有运行 udev 守护进程时，会予以说明并以状态 2 结束。
每台读卡器原有的参数先保存到其历史记录中。
  --json              每台读卡器输出一行 JSON 对象，与 write --json 相同；
                      最后的统计输出到标准错误
  --include-present   也写入启动时已插入的读卡器
  --poll              每半秒查找一次新读卡器，而不通过 udev 获知
  --no-history        不保存读卡器原有的参数
</translation>
    </message>
    <message>
        <source>what was sent to the reader, and what it held before, newest first</source>
        <translation>写入读卡器的内容及其原有参数，最新的在前</translation>
    </message>
    <message>
        <source>Lists the entries of the reader&apos;s history, newest first: every defaults, write, set, watch
and restore of this program, and every &quot;Set Device&quot; and &quot;Set Default&quot; of the setup form,
keeps what the reader held before it sent anything. One line per entry: its number (1 the
newest, as &apos;restore&apos; takes it), the time, the program and action, how it ended, and the
settings it changed. The history is kept per reader, in a folder named by its serial number,
or by its USB port where it has none (the listing says which), under
$XDG_STATE_HOME/card-setup/history (by default ~/.local/state/card-setup/history); the last
100 entries of each reader are kept ([History] Keep= in card-setup.conf). With --all, the
history of every reader that has one, plugged in or not.
  --json   print the same as JSON: per reader its folder and what names it, and its entries
           with number, file, time, program, action, outcome, status, stage, changed, the
           reader, and the records as profiles: before, sent, and readBack where read back
           (with --all, one array of them)
</source>
        <translation>列出读卡器历史记录中的条目，最新的在前：本程序的每次 defaults、write、set、watch
和 restore，以及设置窗口的每次“设置设备”和“设置默认值”，在写入之前都会保存
读卡器原有的参数。每个条目一行：编号（1 为最新，&apos;restore&apos; 按此编号）、时间、
程序和操作、结果，以及所修改的参数。历史记录按读卡器分别保存，文件夹以其序列号
命名，没有序列号时以其 USB 端口命名（列表中会注明），位于
$XDG_STATE_HOME/card-setup/history（默认为 ~/.local/state/card-setup/history）；
每台读卡器保留最近的 100 个条目（card-setup.conf 中的 [History] Keep=）。使用 --all
时列出每台有历史记录的读卡器，无论是否已插入。
  --json   以 JSON 输出同样内容：每台读卡器的文件夹及其命名依据，以及各条目的
           number、file、time、program、action、outcome、status、stage、changed、
           读卡器，和以配置档案表示的记录：before、sent，回读过的还有 readBack
           （使用 --all 时为一个数组）
</translation>
    </message>
    <message>
        <source>put back what the reader held before an entry of its history</source>
        <translation>恢复读卡器在某个历史记录条目之前的参数</translation>
    </message>
    <message>
        <source>Sends the reader the record it held before an entry of its history was sent, byte for byte
(the record rules are not applied: it is the reader&apos;s own), reads it back and compares it,
as write does. ENTRY is the entry&apos;s number in &apos;history&apos; (1, the newest, when not given) or
its file. The restore is itself kept in the history, so restoring its entry undoes it. An
entry taken from another reader is refused.
  --json              print the outcome as JSON instead (see &apos;verify --help&apos;)
  --no-verify         do not read it back
  --no-history        do not keep what the reader held
  --to-other-reader   send an entry taken from another reader all the same
</source>
        <translation>将某个历史记录条目写入之前读卡器所持有的记录逐字节写回（不应用记录规则：
这是读卡器自己的记录），并像 write 一样回读比较。ENTRY 为该条目在 &apos;history&apos;
中的编号（未给出时为 1，即最新的条目）或其文件。恢复操作本身也会保存到历史记录中，
因此恢复其条目即可撤销。取自其他读卡器的条目会被拒绝。
  --json              以 JSON 输出结果（见 &apos;verify --help&apos;）
  --no-verify         不回读
  --no-history        不保存读卡器原有的参数
  --to-other-reader   仍然写入取自其他读卡器的条目
</translation>
    </message>
    <message>
        <source>name the settings in which two files differ; needs no reader</source>
        <translation>列出两个文件中不同的参数；不需要读卡器</translation>
    </message>
    <message>
        <source>Compares the settings of A and B, each a profile, a &quot;Card setup.txt&quot; or a history entry (its
&quot;before&quot;), byte for byte as the files hold them, and names each setting that differs with
its value in each. Exit status 0 when they hold the same settings, 5 when any differs.
  --json   print one JSON object instead: a, b, and &quot;differs&quot;, the settings that differ,
           each with its name and its values in a and b
</source>
        <translation>按文件中的内容逐字节比较 A 和 B 的参数（各为配置档案、&quot;Card setup.txt&quot; 或历史记录条目
（取其 &quot;before&quot;）），列出每个不同的参数及其在两者中的值。参数相同时退出状态为 0，
有任何不同时为 5。
  --json   改为输出一个 JSON 对象：a、b 和 &quot;differs&quot;，即不同的参数，
           每个参数给出名称及其在 a 和 b 中的值
</translation>
    </message>
    <message>
        <source>send without keeping what the reader held in its history</source>
        <translation>写入时不将读卡器原有的参数保存到历史记录</translation>
    </message>
    <message>
        <source>%1 and %2 hold the same settings.</source>
        <translation>%1 与 %2 的参数相同。</translation>
    </message>
    <message>
        <source>%1 (A) and %2 (B) differ in %3 settings:</source>
        <translation>%1（A）与 %2（B）有 %3 项参数不同：</translation>
    </message>
    <message>
        <source>sent, not read back</source>
        <translation>已写入，未回读</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>未写入</translation>
    </message>
    <message>
        <source>unfinished</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>serial number %1</source>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <source>USB port %1 (no serial number)</source>
        <translation>USB 端口 %1（无序列号）</translation>
    </message>
    <message>
        <source>device path %1 (no serial number, no USB port)</source>
        <translation>设备路径 %1（无序列号，无 USB 端口）</translation>
    </message>
    <message>
        <source>No history of the reader with %1 (%2).</source>
        <translation>%1 的读卡器没有历史记录（%2）。</translation>
    </message>
    <message>
        <source>History of the reader with %1, newest first (%2):</source>
        <translation>%1 的读卡器的历史记录，最新的在前（%2）：</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>无变化</translation>
    </message>
    <message>
        <source>No reader has a history yet (%1).</source>
        <translation>尚无读卡器有历史记录（%1）。</translation>
    </message>
    <message>
        <source>ENTRY counts from 1, the newest entry; nothing was sent</source>
        <translation>ENTRY 从 1（最新的条目）开始计数；未写入任何内容</translation>
    </message>
    <message>
        <source>%1 was taken from another reader (%2, serial %3), not from reader %4; nothing was sent (--to-other-reader sends it all the same)</source>
        <translation>%1 取自另一台读卡器（%2，序列号 %3），而不是读卡器 %4；未写入任何内容（使用 --to-other-reader 仍会写入）</translation>
    </message>
    <message>
        <source>the settings kept in %1</source>
        <translation>%1 中保存的参数</translation>
    </message>
    <message>
        <source>reader %1 has no history; nothing was sent</source>
        <translation>读卡器 %1 没有历史记录；未写入任何内容</translation>
    </message>
    <message>
        <source>reader %1 has no history entry %2 (see &apos;history&apos;); nothing was sent</source>
        <translation>读卡器 %1 没有历史记录条目 %2（见 &apos;history&apos;）；未写入任何内容</translation>
    </message>
    <message>
        <source>the settings kept in history entry %1</source>
        <translation>历史记录条目 %1 中保存的参数</translation>
    </message>
    <message>
        <source>bad command line, settings file, profile, sealing key or password, or the history cannot be kept; nothing was sent</source>
        <translation>命令行、设置文件、配置档案、加密密钥或密码有误，或无法保存历史记录；未写入任何内容</translation>
    </message>
    <message>
        <source>--no-history: what the readers hold is not kept before it is replaced</source>
        <translation>--no-history：读卡器原有的参数在被替换前不会保存</translation>
    </message>
    <message>
        <source>cannot keep the readers&apos; history: %1; nothing was sent (--no-history sends without it)</source>
        <translation>无法保存读卡器的历史记录：%1；未写入任何内容（使用 --no-history 可不保存而写入）</translation>
    </message>
    <message>
        <source>cannot read the readers&apos; history: %1; nothing was sent</source>
        <translation>无法读取读卡器的历史记录：%1；未写入任何内容</translation>
    </message>
    <message>
        <source>cannot read the readers&apos; history: %1</source>
        <translation>无法读取读卡器的历史记录：%1</translation>
    </message>
    <message>
        <source>reader %1: its settings could not be kept in its history: %2; nothing was sent (--no-history sends without it)</source>
        <translation>读卡器 %1：无法将其参数保存到历史记录中：%2；未写入任何内容（使用 --no-history 可不保存而写入）</translation>
    </message>
    <message>
        <source>%1 takes at most one ENTRY</source>
        <translation>%1 最多接受一个 ENTRY</translation>
    </message>
    <message>
        <source>%1 takes two files, A and B</source>
        <translation>%1 需要两个文件 A 和 B</translation>
    </message>
    <message>
        <source>every reader at once, then a table (history: every reader that has one)</source>
        <translation>同时处理所有读卡器，最后列表汇总（history：每台有历史记录的读卡器）</translation>
    </message>
    <message>
        <source>send an entry taken from another reader all the same</source>
        <translation>仍然写入取自其他读卡器的条目</translation>
    </message>
    <message>
        <source>Sends the factory settings, with the password sealed under the sealing key, to the reader.
The reader is read first: what it held is kept in its history (see &apos;history --help&apos;), and when
the password it used was sealed under another key, standard error says that it has been
replaced. A failed send is tried again, three attempts in all. Then the settings are read back
and compared byte for byte: a difference is exit status 5, with both records in hex.
  --json         print the outcome as JSON instead (see &apos;verify --help&apos;)
  --no-verify    do not read them back
  --no-history   do not keep what the reader held
</source>
        <translation>向读卡器写入出厂参数，其中密码用加密密钥加密。
写入前先读取读卡器：它原有的参数保存到其历史记录中（见 &apos;history --help&apos;）；如果它所用的密码
是用另一个密钥加密的，标准错误会说明该密码已被替换。写入失败时会重试，共尝试三次。
随后回读参数并逐字节比较：如有差异，退出状态为 5，并以十六进制显示两条记录。
  --json         以 JSON 输出结果（见 &apos;verify --help&apos;）
  --no-verify    不回读参数
  --no-history   不保存读卡器原有的参数
</translation>
    </message>
    <message>
        <source>Reads the reader&apos;s settings and compares them with FILE (a profile or a &quot;Card setup.txt&quot;) as
&apos;write&apos; would send it: a profile as the record rules correct it, a &quot;Card setup.txt&quot; with the
reader&apos;s own values of the settings such a file cannot carry. Nothing is sent. Each setting
that differs is named, as &apos;read --json&apos; names it, with its value in the file and on the reader.
Exit status 0 when they are equal, 5 when any setting differs.
  --json   print one JSON object instead (with --all: one array, an object per reader):
           index, path, serial, outcome, exitStatus, and where settings differ &quot;differs&quot;,
           their names; &apos;write&apos;, &apos;set&apos; and &apos;defaults&apos; print the same, with &quot;status&quot; (the
           reader&apos;s status byte, 241 for no reader, 255 for a link failure), &quot;stage&quot; (where
           it stopped: lock, when another card-setup program is using the reader, open,
           read, build, history, pacing, write, read-back, or done), &quot;sent&quot; (whether the
           reader took the record), &quot;history&quot; (the history entry written first) and, true
           where the reader&apos;s password in use was sealed under another key and one sealed
           here took its place, &quot;replacedPasswordSealedUnderOtherKey&quot;; with no reader
           found, still one answer
</source>
        <translation>读取读卡器的参数，与 FILE（配置档案或 &quot;Card setup.txt&quot;）按 &apos;write&apos; 写入时的
内容比较：配置档案按记录规则更正，&quot;Card setup.txt&quot; 中不包含的参数取读卡器自己的值。
不写入任何内容。每个不同的参数按 &apos;read --json&apos; 所示的名称列出，并给出文件中和读卡器上的值。
相同时退出状态为 0，有任何参数不同时为 5。
  --json   改为输出一个 JSON 对象（使用 --all 时为一个数组，每个读卡器一个对象）：
           index、path、serial、outcome、exitStatus，参数不同时还有 &quot;differs&quot;，
           即这些参数的名称；&apos;write&apos;、&apos;set&apos; 和 &apos;defaults&apos; 输出的格式相同，另有
           &quot;status&quot;（读卡器的状态字节，无读卡器为 241，通信失败为 255）、&quot;stage&quot;
           （停止的步骤：lock（另一个 card-setup 程序正在使用读卡器）、open、read、
           build、history、pacing、write、read-back 或 done）、&quot;sent&quot;
           （读卡器是否已接收记录）、&quot;history&quot;（写入前先保存的历史记录条目），以及
           当读卡器所用的密码由另一个密钥加密、并已被本程序加密的密码取代时为 true 的
           &quot;replacedPasswordSealedUnderOtherKey&quot;；未找到读卡器时也输出一个结果
</translation>
    </message>
    <message>
        <source>the reader does not hold the settings (read back after a write, or compared by verify), does not type what they say (test, keys), or, for diff, the files differ</source>
        <translation>读卡器中的参数不符（写入后回读，或由 verify 比较），其输入的内容与参数不符（test、keys），或者对于 diff，两个文件不同</translation>
    </message>
</context>
<context>
    <name>cardsetup::settings</name>
    <message>
        <source>Mag Card Auto-read</source>
        <translation>磁条卡自动读取</translation>
    </message>
    <message>
        <source>RFID Auto-Read</source>
        <translation>RFID 自动读取</translation>
    </message>
    <message>
        <source>Sound On</source>
        <translation>声音提示</translation>
    </message>
    <message>
        <source>Key Diversify</source>
        <translation>密钥分散</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>加密</translation>
    </message>
    <message>
        <source>UID Auto-Read</source>
        <translation>自动读取 UID</translation>
    </message>
    <message>
        <source>Memory Auto-Read(Hex Data Values)</source>
        <translation>自动读取块数据(十六进制)</translation>
    </message>
    <message>
        <source>RFID SS</source>
        <translation>RFID 起始符</translation>
    </message>
    <message>
        <source>RFID ES</source>
        <translation>RFID 结束符</translation>
    </message>
    <message>
        <source>RFID CR</source>
        <translation>RFID 回车</translation>
    </message>
    <message>
        <source>Dec Output enable</source>
        <translation>十进制输出</translation>
    </message>
    <message>
        <source>Output_Char</source>
        <translation>输出字符</translation>
    </message>
    <message>
        <source>Reverse output</source>
        <translation>反序输出</translation>
    </message>
    <message>
        <source>RFID start sentinel</source>
        <translation>RFID 起始符字符</translation>
    </message>
    <message>
        <source>RFID end sentinel</source>
        <translation>RFID 结束符字符</translation>
    </message>
    <message>
        <source>Reading Password</source>
        <translation>读卡密码</translation>
    </message>
    <message>
        <source>Start Read Address</source>
        <translation>起始块地址</translation>
    </message>
    <message>
        <source>Blocks to Read</source>
        <translation>读取块数</translation>
    </message>
    <message>
        <source>Track1</source>
        <translation>磁道1</translation>
    </message>
    <message>
        <source>Track2</source>
        <translation>磁道2</translation>
    </message>
    <message>
        <source>Track3</source>
        <translation>磁道3</translation>
    </message>
    <message>
        <source>Track 1 start sentinel</source>
        <translation>磁道 1 起始符</translation>
    </message>
    <message>
        <source>Track 2 start sentinel</source>
        <translation>磁道 2 起始符</translation>
    </message>
    <message>
        <source>Track 3 start sentinel</source>
        <translation>磁道 3 起始符</translation>
    </message>
    <message>
        <source>Track 1 end sentinel</source>
        <translation>磁道 1 结束符</translation>
    </message>
    <message>
        <source>Track 2 end sentinel</source>
        <translation>磁道 2 结束符</translation>
    </message>
    <message>
        <source>Track 3 end sentinel</source>
        <translation>磁道 3 结束符</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the package</source>
        <translation>数据包末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track1</source>
        <translation>磁道1末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track2</source>
        <translation>磁道2末尾输出回车</translation>
    </message>
    <message>
        <source>Output (CR) flag at the end of the track3</source>
        <translation>磁道3末尾输出回车</translation>
    </message>
    <message>
        <source>Character Delay (100ms)</source>
        <translation>字符延时(100ms)</translation>
    </message>
    <message>
        <source>Out Length</source>
        <translation>输出长度</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes true or false, not %2</source>
        <translation>成员 &quot;%1&quot; 应为 true 或 false，而不是 %2</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes a whole number from 0 to 255, not %2</source>
        <translation>成员 &quot;%1&quot; 应为 0 到 255 之间的整数，而不是 %2</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes one character from U+0001 to U+00FF, or &quot;&quot; for none, not %2</source>
        <translation>成员 &quot;%1&quot; 应为 U+0001 到 U+00FF 之间的一个字符，或以 &quot;&quot; 表示无，而不是 %2</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes the sealed password as 16 hex digits, not %2</source>
        <translation>成员 &quot;%1&quot; 应为加密后的密码（16 位十六进制数），而不是 %2</translation>
    </message>
    <message>
        <source>not a profile: a profile is one JSON object</source>
        <translation>不是配置档案：配置档案是一个 JSON 对象</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; is written twice; write each member once</source>
        <translation>成员 &quot;%1&quot; 写了两次；每个成员只能写一次</translation>
    </message>
    <message>
        <source>not a profile: it has no &quot;%1&quot;</source>
        <translation>不是配置档案：缺少 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a profile of version %1; this program reads versions 1 and %2</source>
        <translation>配置档案版本为 %1；本程序读取版本 1 和 %2</translation>
    </message>
    <message>
        <source>the profile has an unknown member &quot;%1&quot;</source>
        <translation>配置档案含有未知成员 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes the address of the profile&apos;s schema as a text, not %2</source>
        <translation>成员 &quot;%1&quot; 应为配置档案模式（schema）地址的文本，而不是 %2</translation>
    </message>
    <message>
        <source>the profile lacks the setting &quot;%1&quot;</source>
        <translation>配置档案缺少参数 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes the record&apos;s 52 hex digits with only the spare bits set (bits 4-6 of byte 0, 3-7 of byte 13, 4-7 of byte 20, byte 25), not %2</source>
        <translation>成员 &quot;%1&quot; 应为记录的 52 位十六进制数，且只设置备用位（字节 0 的位 4-6、字节 13 的位 3-7、字节 20 的位 4-7、字节 25），而不是 %2</translation>
    </message>
    <message>
        <source>the profile of version 1 lacks its &quot;%1&quot;</source>
        <translation>版本 1 的配置档案缺少 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; takes the record&apos;s 52 hex digits, not %2</source>
        <translation>成员 &quot;%1&quot; 应为记录的 52 位十六进制数，而不是 %2</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; is %2 but the profile&apos;s &quot;hex&quot; says %3; make them agree, or leave &quot;hex&quot; out</source>
        <translation>参数 &quot;%1&quot; 为 %2，但配置档案的 &quot;hex&quot; 中为 %3；请使两者一致，或删去 &quot;hex&quot;</translation>
    </message>
    <message>
        <source>the member &quot;%1&quot; disagrees with the profile&apos;s &quot;hex&quot;</source>
        <translation>成员 &quot;%1&quot; 与配置档案的 &quot;hex&quot; 不一致</translation>
    </message>
    <message>
        <source>the byte &quot;%1&quot; is %2 but the profile&apos;s &quot;hex&quot; says %3</source>
        <translation>字节 &quot;%1&quot; 为 %2，但配置档案的 &quot;hex&quot; 中为 %3</translation>
    </message>
    <message>
        <source>not a sound profile: unterminated object at character %1</source>
        <translation>配置档案有误：对象未结束（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: missing name separator at character %1</source>
        <translation>配置档案有误：缺少名称后的冒号（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: unterminated array at character %1</source>
        <translation>配置档案有误：数组未结束（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: missing value separator at character %1</source>
        <translation>配置档案有误：缺少值之间的逗号（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: illegal value at character %1</source>
        <translation>配置档案有误：非法的值（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: invalid termination by number at character %1</source>
        <translation>配置档案有误：在数字处意外结束（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: illegal number at character %1</source>
        <translation>配置档案有误：非法的数字（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: invalid escape sequence at character %1</source>
        <translation>配置档案有误：无效的转义序列（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: invalid UTF8 string at character %1</source>
        <translation>配置档案有误：无效的 UTF-8 字符串（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: unterminated string at character %1</source>
        <translation>配置档案有误：字符串未结束（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: object is missing after a comma at character %1</source>
        <translation>配置档案有误：逗号之后缺少对象（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: too deeply nested document at character %1</source>
        <translation>配置档案有误：文档嵌套过深（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: too large document at character %1</source>
        <translation>配置档案有误：文档过大（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: garbage at the end of the document at character %1</source>
        <translation>配置档案有误：文档末尾有多余的内容（第 %1 个字符）</translation>
    </message>
    <message>
        <source>not a sound profile: a JSON fault at character %1</source>
        <translation>配置档案有误：JSON 错误（第 %1 个字符）</translation>
    </message>
    <message>
        <source>neither a profile (JSON) nor a settings file (&quot;CARD SETUP&quot; and hex)</source>
        <translation>既不是配置档案（JSON），也不是设置文件（&quot;CARD SETUP&quot; 加十六进制）</translation>
    </message>
    <message>
        <source>the file is larger than any settings file or profile</source>
        <translation>文件大于任何设置文件或配置档案</translation>
    </message>
    <message>
        <source>true or false (yes/no, on/off, 1/0)</source>
        <translation>true 或 false（yes/no、on/off、1/0）</translation>
    </message>
    <message>
        <source>a number from 0 to 255 (decimal, or 0x and hex)</source>
        <translation>0 到 255 之间的数（十进制，或 0x 加十六进制）</translation>
    </message>
    <message>
        <source>one printable character, or its code as 0x and hex</source>
        <translation>一个可显示字符，或 0x 加十六进制的字符编码</translation>
    </message>
    <message>
        <source>the eight sealed bytes as 16 hex digits</source>
        <translation>加密后的八个字节，16 位十六进制数</translation>
    </message>
    <message>
        <source>&quot;%1&quot; and &quot;%2&quot; cannot both be on: the reader keeps only &quot;%2&quot;</source>
        <translation>&quot;%1&quot; 和 &quot;%2&quot; 不能同时开启：读卡器只保留 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not NAME=VALUE</source>
        <translation>&quot;%1&quot; 不是 NAME=VALUE 形式</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a setting but raw bytes of the record: set its settings by name</source>
        <translation>&quot;%1&quot; 不是参数，而是记录的原始字节：请按名称设置其中的参数</translation>
    </message>
    <message>
        <source>setting &quot;%1&quot; takes %2, not &quot;%3&quot;</source>
        <translation>参数 &quot;%1&quot; 需要%2，而不是 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>setting &quot;password&quot; takes the reading password as 12 hex digits (the value given is not shown)</source>
        <translation>参数 &quot;password&quot; 需要 12 位十六进制数的读卡密码（所给的值不予显示）</translation>
    </message>
    <message>
        <source>setting &quot;%1&quot; cannot be on while &quot;%2&quot; is on</source>
        <translation>&quot;%2&quot; 开启时，参数 &quot;%1&quot; 不能开启</translation>
    </message>
    <message>
        <source>setting &quot;%1&quot; goes only with &quot;%2&quot; on, and it is off</source>
        <translation>参数 &quot;%1&quot; 只能在 &quot;%2&quot; 开启时使用，而它现在是关闭的</translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>无法打开：%1</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)</source>
        <translation>set 之后的第 %1 个值不是 NAME=VALUE 形式（不予显示：其中可能含有密码）</translation>
    </message>
    <message>
        <source>setting &quot;%1&quot; takes %2 (the value given is not shown)</source>
        <translation>参数 &quot;%1&quot; 需要%2（所给的值不予显示）</translation>
    </message>
    <message>
        <source>%1 is a symbolic link in a folder other users can write to; it is not followed</source>
        <translation>%1 是位于其他用户可写文件夹中的符号链接；不跟随该链接</translation>
    </message>
    <message>
        <source>%1 is a symbolic link that belongs to another user; it is not followed</source>
        <translation>%1 是属于其他用户的符号链接；不跟随该链接</translation>
    </message>
    <message>
        <source>%1 is a named pipe, not a regular file; it is not replaced</source>
        <translation>%1 是命名管道，不是普通文件；不予替换</translation>
    </message>
    <message>
        <source>%1 is a device, not a regular file; it is not replaced</source>
        <translation>%1 是设备，不是普通文件；不予替换</translation>
    </message>
    <message>
        <source>%1 is a folder, not a regular file; it is not replaced</source>
        <translation>%1 是文件夹，不是普通文件；不予替换</translation>
    </message>
    <message>
        <source>%1 is not a regular file; it is not replaced</source>
        <translation>%1 不是普通文件；不予替换</translation>
    </message>
    <message>
        <source>This desk&apos;s keyboard layout is not the one the reader types for: letters or digits arrived changed</source>
        <translation>本机的键盘布局不是读卡器所用的布局：字母或数字收到时已改变</translation>
    </message>
    <message>
        <source>This desk&apos;s keyboard layout is not the one the reader types for: %1 arrived as nothing (a dead key)</source>
        <translation>本机的键盘布局不是读卡器所用的布局：%1 收到时什么也没有（死键）</translation>
    </message>
    <message>
        <source>This desk&apos;s keyboard layout is not the one the reader types for: %1 arrived as %2</source>
        <translation>本机的键盘布局不是读卡器所用的布局：%1 收到时变成了 %2</translation>
    </message>
    <message>
        <source>Tag number</source>
        <translation>标签号</translation>
    </message>
    <message>
        <source>Tag memory</source>
        <translation>标签存储区</translation>
    </message>
    <message>
        <source>Track 1 data</source>
        <translation>磁道 1 数据</translation>
    </message>
    <message>
        <source>Track 2 data</source>
        <translation>磁道 2 数据</translation>
    </message>
    <message>
        <source>Track 3 data</source>
        <translation>磁道 3 数据</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Characters the settings do not send</source>
        <translation>设置不会发送的字符</translation>
    </message>
    <message>
        <source>%1 arrived: %2</source>
        <translation>收到%1：%2</translation>
    </message>
    <message>
        <source>%1 arrived with letters or digits changed</source>
        <translation>%1 收到时字母或数字已改变</translation>
    </message>
    <message>
        <source>%1 holds characters it never carries: %2</source>
        <translation>%1 含有它从不包含的字符：%2</translation>
    </message>
    <message>
        <source>%1 arrived changed: %2, and letters or digits</source>
        <translation>%1 收到时已改变：%2，以及字母或数字</translation>
    </message>
    <message>
        <source>%1 arrived changed: %2</source>
        <translation>%1 收到时已改变：%2</translation>
    </message>
    <message>
        <source>%1: %2 did not arrive</source>
        <translation>%1：未收到 %2</translation>
    </message>
    <message>
        <source>%1: %2 arrived as nothing (a dead key)</source>
        <translation>%1：%2 收到时什么也没有（死键）</translation>
    </message>
    <message>
        <source>%1: %2 arrived as %3</source>
        <translation>%1：%2 收到时变成了 %3</translation>
    </message>
    <message>
        <source>No digits of the tag arrived</source>
        <translation>未收到标签的任何数字</translation>
    </message>
    <message>
        <source>The tag&apos;s number arrived in hex, and %1 makes the reader type it in decimal</source>
        <translation>标签号以十六进制收到，而“%1”让读卡器以十进制输出</translation>
    </message>
    <message>
        <source>The tag&apos;s number is not the hex of a UID of 4, 7 or 10 bytes: decimal, perhaps, as %1 makes the reader type it</source>
        <translation>标签号不是 4、7 或 10 字节 UID 的十六进制形式：也许是十进制，即“%1”让读卡器输出的形式</translation>
    </message>
    <message>
        <source>The tag&apos;s memory did not arrive as whole bytes of hex digits</source>
        <translation>标签存储区收到的内容不是整字节的十六进制数字</translation>
    </message>
    <message>
        <source>The tag&apos;s number is too long for a UID</source>
        <translation>标签号太长，不可能是 UID</translation>
    </message>
    <message>
        <source>%1 %2, %3 %4</source>
        <translation>%1 %2，%3 %4</translation>
    </message>
    <message>
        <source>decimal, bytes reversed</source>
        <translation>十进制，字节反序</translation>
    </message>
    <message>
        <source>decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>hex, bytes reversed</source>
        <translation>十六进制，字节反序</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>characters typically %1 ms apart (%2 to %3 ms); %4 gives %5 ms</source>
        <translation>字符间隔通常为 %1 ms（%2 到 %3 ms）；“%4”对应 %5 ms</translation>
    </message>
    <message>
        <source>chosen</source>
        <translation>手动选择</translation>
    </message>
    <message>
        <source>types it unchanged</source>
        <translation>原样输入</translation>
    </message>
    <message>
        <source>types %1</source>
        <translation>输入 %1</translation>
    </message>
    <message>
        <source>types nothing</source>
        <translation>什么也不输入</translation>
    </message>
    <message>
        <source>is a dead key (%1) that waits for the next character</source>
        <translation>是死键（%1），会等待下一个字符</translation>
    </message>
    <message>
        <source>has no key on the reader&apos;s keyboard</source>
        <translation>在读卡器的键盘上没有对应按键</translation>
    </message>
    <message>
        <source>%1 with Shift</source>
        <translation>Shift + %1</translation>
    </message>
    <message>
        <source>track 2 and 3 data</source>
        <translation>磁道 2 和 3 数据</translation>
    </message>
    <message>
        <source>track 1 data</source>
        <translation>磁道 1 数据</translation>
    </message>
    <message>
        <source>tag digits</source>
        <translation>标签数字</translation>
    </message>
    <message>
        <source>the X server&apos;s keymap on display %1</source>
        <translation>显示 %1 上 X 服务器的键盘映射</translation>
    </message>
    <message>
        <source>the environment variable %1</source>
        <translation>环境变量 %1</translation>
    </message>
    <message>
        <source>the console&apos;s keyboard settings in %1</source>
        <translation>%1 中控制台的键盘设置</translation>
    </message>
    <message>
        <source>nothing names one, so the reader&apos;s own</source>
        <translation>没有指定，因此使用读卡器自己的布局</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; of the history entry takes a text, not %2</source>
        <translation>历史记录条目的成员 &quot;%1&quot; 应为文本，而不是 %2</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; of the history entry takes a profile, not %2</source>
        <translation>历史记录条目的成员 &quot;%1&quot; 应为配置档案，而不是 %2</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; of the history entry takes an object, not %2</source>
        <translation>历史记录条目的成员 &quot;%1&quot; 应为对象，而不是 %2</translation>
    </message>
    <message>
        <source>not a history entry: an entry is one JSON object</source>
        <translation>不是历史记录条目：条目是一个 JSON 对象</translation>
    </message>
    <message>
        <source>not a history entry of version %1: its &quot;%2&quot; is %3</source>
        <translation>不是版本 %1 的历史记录条目：其 &quot;%2&quot; 为 %3</translation>
    </message>
    <message>
        <source>member &quot;%1&quot; of the history entry takes a whole number from 0 to 255, not %2</source>
        <translation>历史记录条目的成员 &quot;%1&quot; 应为 0 到 255 之间的整数，而不是 %2</translation>
    </message>
    <message>
        <source>cannot make the history folder %1: %2</source>
        <translation>无法创建历史记录文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a folder; the history is not kept there</source>
        <translation>%1 不是文件夹；历史记录不保存在那里</translation>
    </message>
    <message>
        <source>%1 belongs to another user; the history is not kept there</source>
        <translation>%1 属于其他用户；历史记录不保存在那里</translation>
    </message>
    <message>
        <source>cannot write the history entry %1: %2</source>
        <translation>无法写入历史记录条目 %1：%2</translation>
    </message>
</context>
</TS>
