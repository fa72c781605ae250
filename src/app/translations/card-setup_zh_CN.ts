<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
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
        <source>Please enter a number from 0 to 255.</source>
        <translation>请输入 0 到 255 之间的数字。</translation>
    </message>
    <message>
        <source>Placeholder sealing key in use: set CARD_SETUP_DEVICE_KEY and CARD_SETUP_SEAL_FILLER</source>
        <translation>正在使用占位加密密钥：请设置 CARD_SETUP_DEVICE_KEY 和 CARD_SETUP_SEAL_FILLER</translation>
    </message>
    <message>
        <source>Read Configuration Success; password sealed under another key, kept as read</source>
        <translation>读取配置成功；密码由其他密钥加密，已按读取原样保留</translation>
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
        <source>Please enter a number from 0 to 255.</source>
        <translation>请输入 0 到 255 之间的数字。</translation>
    </message>
    <message>
        <source>Placeholder sealing key in use: set CARD_SETUP_DEVICE_KEY and CARD_SETUP_SEAL_FILLER</source>
        <translation>正在使用占位加密密钥：请设置 CARD_SETUP_DEVICE_KEY 和 CARD_SETUP_SEAL_FILLER</translation>
    </message>
    <message>
        <source>Read Configuration Success; password sealed under another key, kept as read</source>
        <translation>读取配置成功；密码由其他密钥加密，已按读取原样保留</translation>
    </message>
</context>
</TS>
