<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>cartfolio::app::CAboutDialog</name>
    <message>
        <source>关于 Cartfolio</source>
        <translation>About Cartfolio</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CConsoleKeysDialog</name>
    <message>
        <source>试玩的按键</source>
        <translation>Keys of the preview</translation>
    </message>
    <message>
        <source>单击一个按键, 然后按下新的键。</source>
        <translation>Click a key, then press the new one.</translation>
    </message>
    <message>
        <source>请按键...</source>
        <translation>Press a key...</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>默认按键</source>
        <translation>Default keys</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CConsolePreview</name>
    <message>
        <source>按键...</source>
        <translation>Keys...</translation>
    </message>
    <message>
        <source>大小:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>试玩 - %1</source>
        <translation>Play - %1</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CCropDialog</name>
    <message>
        <source>手动调整</source>
        <translation>Manual adjust</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>原始图片 (未固定横纵比)</source>
        <translation>Source picture (aspect ratio not fixed)</translation>
    </message>
    <message>
        <source>请使用鼠标拖拉图像边缘以调整大小</source>
        <translation>Drag the picture&apos;s edges with the mouse to change the size</translation>
    </message>
    <message>
        <source>目标图片 (已固定横纵比)</source>
        <translation>Target picture (aspect ratio fixed)</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CMainDlg</name>
    <message>
        <source>Cartfolio V 1.0  - 由 Cartfolio 团队制作</source>
        <translation>Cartfolio V 1.0  - by the Cartfolio team</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>Jpeg 选项...</source>
        <translation>Defaults...</translation>
    </message>
    <message>
        <source>Rom 选项...</source>
        <translation>ROM setup...</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>打开图片列表</source>
        <translation>Open list...</translation>
    </message>
    <message>
        <source>保存图片列表</source>
        <translation>Save list...</translation>
    </message>
    <message>
        <source>创建GBA rom..</source>
        <translation>Build ROM...</translation>
    </message>
    <message>
        <source>原始图片</source>
        <translation>Source picture</translation>
    </message>
    <message>
        <source>目标图片</source>
        <translation>Target picture</translation>
    </message>
    <message>
        <source>摘要</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>色彩位数:</source>
        <translation>Bit depth:</translation>
    </message>
    <message>
        <source>Jpeg 质量:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>锐化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>启用手动调整</source>
        <translation>Manual adjust</translation>
    </message>
    <message>
        <source>手动调整</source>
        <translation>Adjust...</translation>
    </message>
    <message>
        <source>调整类型:</source>
        <translation>Resize:</translation>
    </message>
    <message>
        <source>调整大小至240x160</source>
        <translation>Stretch to 240x160</translation>
    </message>
    <message>
        <source>调整至240x160并保持横纵比</source>
        <translation>Fit in 240x160</translation>
    </message>
    <message>
        <source>调整至240x160,保持横纵比并填充空白</source>
        <translation>Fill 240x160, keep aspect</translation>
    </message>
    <message>
        <source>调整大小至432x288</source>
        <translation>Stretch to 432x288</translation>
    </message>
    <message>
        <source>调整至432x288并保持横纵比</source>
        <translation>Fit in 432x288</translation>
    </message>
    <message>
        <source>调整至432x288,保持横纵比并填充空白</source>
        <translation>Fill 432x288, keep aspect</translation>
    </message>
    <message>
        <source>取样方式:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>双线性</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>点阵</source>
        <translation>Nearest</translation>
    </message>
    <message>
        <source>插值</source>
        <translation>Interpolated</translation>
    </message>
    <message>
        <source>灰度:</source>
        <translation>Gamma:</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Bright:</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>允许预览图片信息 </source>
        <translation>Size pictures </translation>
    </message>
    <message>
        <source>读取图片列表 (%1/%2)</source>
        <translation>Reading the picture list (%1/%2)</translation>
    </message>
    <message>
        <source>请输入一个正整数。</source>
        <translation>Please enter a whole number.</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>无法识别的图片或文件内容</source>
        <translation>The picture or the file&apos;s content is not recognised</translation>
    </message>
    <message>
        <source>超出大小限制</source>
        <translation>Over a size limit</translation>
    </message>
    <message>
        <source>内容不符合要求</source>
        <translation>The content is not acceptable</translation>
    </message>
    <message>
        <source>出错</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>%1
%2: %3</source>
        <translation>%1
%2: %3</translation>
    </message>
    <message>
        <source>%1 not found!</source>
        <translation>%1 not found!</translation>
    </message>
    <message>
        <source>无法创建 GBA rom, 没有写入任何文件。</source>
        <translation>The GBA ROM could not be created; no file was written.</translation>
    </message>
    <message>
        <source>已停止, 没有写入任何文件.  </source>
        <translation>Stopped; no file was written.  </translation>
    </message>
    <message>
        <source>无法保存图片列表。</source>
        <translation>The picture list could not be saved.</translation>
    </message>
    <message>
        <source>无法打开图片列表, 列表保持不变。</source>
        <translation>The picture list could not be opened; the list is unchanged.</translation>
    </message>
    <message>
        <source>Cartfolio 图片列表 (*.sld)</source>
        <translation>Cartfolio picture lists (*.sld)</translation>
    </message>
    <message>
        <source>全部文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Supported files (*.bmp *.gif *.jpg *.jpeg *.png *.ico *.tif *.tiff *.tga *.pcx *.webp *.heic *.heif *.avif)</source>
        <translation>Supported files (*.bmp *.gif *.jpg *.jpeg *.png *.ico *.tif *.tiff *.tga *.pcx *.webp *.heic *.heif *.avif)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>Gameboy Advance Rom (*.gba)</source>
        <translation>Gameboy Advance Rom (*.gba)</translation>
    </message>
    <message>
        <source>原始图片</source>
        <comment>heading of the source figures</comment>
        <translation>Source</translation>
    </message>
    <message>
        <source>目标图片</source>
        <comment>heading of the target figures</comment>
        <translation>Target</translation>
    </message>
    <message>
        <source>关于 Cartfolio (&amp;A)...</source>
        <translation>&amp;About Cartfolio...</translation>
    </message>
    <message>
        <source>无法手动调整这幅图片。</source>
        <translation>This picture cannot be adjusted by hand.</translation>
    </message>
    <message>
        <source>正在生成预览...</source>
        <translation>Making the preview...</translation>
    </message>
    <message>
        <source>无法读取这幅图片:
%1</source>
        <translation>This picture cannot be read:
%1</translation>
    </message>
    <message>
        <source>试玩 ROM (&amp;P)...</source>
        <translation>&amp;Play a ROM...</translation>
    </message>
    <message>
        <source>无法试玩 %1</source>
        <translation>%1 cannot be played</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::COptionsDlg</name>
    <message>
        <source>默认 Jpeg 设置</source>
        <translation>Default JPEG settings</translation>
    </message>
    <message>
        <source>对于超过 240 x160 的图片</source>
        <translation>For pictures larger than 240x160</translation>
    </message>
    <message>
        <source>调整大小至240x160</source>
        <translation>Stretch to 240x160</translation>
    </message>
    <message>
        <source>调整到适合 GBA 屏幕并保持横纵比</source>
        <translation>Fit to the GBA screen, keeping the aspect ratio</translation>
    </message>
    <message>
        <source>调整到适合 GBA 屏幕,保持横纵比并用空白填充多余部分</source>
        <translation>Fit to the GBA screen and fill the rest</translation>
    </message>
    <message>
        <source>调整大小至432x288</source>
        <translation>Stretch to 432x288</translation>
    </message>
    <message>
        <source>调整大小至432x288并保持横纵比</source>
        <translation>Resize to 432x288, keeping the aspect ratio</translation>
    </message>
    <message>
        <source>调整大小至432x288,保持横纵比并用空白填充多余部分</source>
        <translation>Resize to 432x288 and fill the rest</translation>
    </message>
    <message>
        <source>取样方式:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>双线性取样 (快速, 较好质量,推荐)</source>
        <translation>Bilinear (fast, good quality, recommended)</translation>
    </message>
    <message>
        <source>点阵取样 (最高速度, 最低质量)</source>
        <translation>Nearest pixel (fastest, lowest quality)</translation>
    </message>
    <message>
        <source>插值取样 (最低速度, 最高质量,不适合照片)</source>
        <translation>Interpolated (slowest, best quality, not for photos)</translation>
    </message>
    <message>
        <source>色彩调整</source>
        <translation>Colour adjustment</translation>
    </message>
    <message>
        <source>   0: 模拟器</source>
        <translation>   0: emulator</translation>
    </message>
    <message>
        <source> 4-8: GBA SP </source>
        <translation> 4-8: GBA SP </translation>
    </message>
    <message>
        <source>  8-12: GBA</source>
        <translation>  8-12: GBA</translation>
    </message>
    <message>
        <source>灰度:</source>
        <translation>Gamma:</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Bright:</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Jpeg 质量</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>锐化 (注意: 锐化会增加图片大小)</source>
        <translation>Sharpen (pictures get larger)</translation>
    </message>
    <message>
        <source>高度大于宽度时旋转图片</source>
        <translation>Turn portrait pictures</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请在“%1”中输入 %2 到 %3 之间的整数。</source>
        <translation>Please enter a whole number from %2 to %3 in &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CRomOptionsWnd</name>
    <message>
        <source>错误: 密码只能使用 字母[A-Z] 和 数字[0-9]</source>
        <translation>Error: the password may only use letters [A-Z] and digits [0-9]</translation>
    </message>
    <message>
        <source>错误: 密码不能超过 12 个字符</source>
        <translation>Error: the password may be at most 12 characters long</translation>
    </message>
    <message>
        <source>Rom 选项</source>
        <translation>ROM options</translation>
    </message>
    <message>
        <source>Rom内部名(不超过12 字节,不足用空格填满)</source>
        <translation>ROM title (at most 12 characters)</translation>
    </message>
    <message>
        <source>密码控制</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>启用(请在下面输入密码)</source>
        <translation>On (enter the password below)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Cartfolio</name>
    <message>
        <source>文件名称</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>图片大小</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>OK!</source>
        <translation>OK!</translation>
    </message>
    <message>
        <source>进行转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>准备中.  %1 幅图片需要转换</source>
        <translation>Ready.  %1 pictures in the list</translation>
    </message>
    <message>
        <source>准备中.  %1 幅图片需要转换  图片平均大小: %2 字节    ROM总容量: %3 字节 (%4 Mbit)</source>
        <translation>Ready.  %1 pictures  average size: %2 bytes    ROM size: %3 bytes (%4 Mbit)</translation>
    </message>
    <message>
        <source>正在转换图片: %1 请稍候 ....</source>
        <translation>Reading picture: %1, please wait ....</translation>
    </message>
    <message>
        <source>创建 GBA Rom中 [%1%].  正在转换: %2</source>
        <translation>Creating the GBA ROM [%1%].  Converting: %2</translation>
    </message>
    <message>
        <source>写入 Rom...</source>
        <translation>Writing the ROM...</translation>
    </message>
    <message>
        <source>恭喜!您的图片rom已经做好了!</source>
        <translation>Congratulations! Your picture ROM is ready!</translation>
    </message>
    <message>
        <source>删除全部项目</source>
        <translation>All pictures removed</translation>
    </message>
    <message>
        <source>读取图片列表</source>
        <translation>Reading the picture list</translation>
    </message>
    <message>
        <source>列表已保存.</source>
        <translation>List saved.</translation>
    </message>
    <message>
        <source>添加图片...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>插入图片...</source>
        <translation>Insert files...</translation>
    </message>
</context>
</TS>
