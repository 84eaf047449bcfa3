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
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>把照片和图画装进掌机卡带，做成随身翻看的相册</source>
        <translation>Your photos and drawings, an album on a handheld cartridge</translation>
    </message>
    <message>
        <source>Cartfolio 团队</source>
        <translation>The Cartfolio team</translation>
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
    <message>
        <source>游戏机屏幕</source>
        <translation>Console screen</translation>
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
    <message>
        <source>正在读取图片...</source>
        <translation>Reading the picture...</translation>
    </message>
    <message>
        <source>无法手动调整这幅图片。</source>
        <translation>This picture cannot be adjusted by hand.</translation>
    </message>
</context>
<context>
    <name>cartfolio::app::CMainDlg</name>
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
        <source>%1 not found!</source>
        <translation>%1 not found!</translation>
    </message>
    <message>
        <source>无法创建 GBA rom: 文件头标志取不到 (在 &quot;Rom 选项...&quot; 中另选或清除)。</source>
        <translation>The GBA ROM could not be created: its header logo cannot be taken (choose another or clear it in &quot;ROM setup...&quot;).</translation>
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
        <source>图片列表中有不完整的行, 缺少的设置取列表的默认设置:</source>
        <translation>Some lines of the picture list are incomplete; the settings they leave out are the list&apos;s defaults:</translation>
    </message>
    <message>
        <source>第 %1 行只有 %2 个字段 (图片行有 14 个): %3</source>
        <translation>Line %1 holds only %2 fields (a picture line has 14): %3</translation>
    </message>
    <message>
        <source>另有 %1 行也不完整。</source>
        <translation>%1 more lines are incomplete too.</translation>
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
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>原始图片预览</source>
        <translation>Source preview</translation>
    </message>
    <message>
        <source>目标图片预览</source>
        <translation>Target preview</translation>
    </message>
    <message>
        <source>原始图片宽度</source>
        <translation>Source width</translation>
    </message>
    <message>
        <source>原始图片高度</source>
        <translation>Source height</translation>
    </message>
    <message>
        <source>原始图片色彩位数</source>
        <translation>Source bit depth</translation>
    </message>
    <message>
        <source>目标图片宽度</source>
        <translation>Target width</translation>
    </message>
    <message>
        <source>目标图片高度</source>
        <translation>Target height</translation>
    </message>
    <message>
        <source>目标图片色彩位数</source>
        <translation>Target bit depth</translation>
    </message>
    <message>
        <source>Jpeg 质量</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>调整类型</source>
        <translation>Resize mode</translation>
    </message>
    <message>
        <source>取样方式</source>
        <translation>Sampling mode</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>图片列表</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>撤销 %1(&amp;U)</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>重做 %1(&amp;R)</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>已撤销: %1</source>
        <translation>Undone: %1</translation>
    </message>
    <message>
        <source>已重做: %1</source>
        <translation>Redone: %1</translation>
    </message>
    <message>
        <source>关闭之前要保存对图片列表的修改吗?</source>
        <translation>Save the changes to the picture list before closing?</translation>
    </message>
    <message>
        <source>不支持的图片格式</source>
        <translation>A picture format that is not supported</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>列表中没有图片, 没有创建 ROM。请先添加图片。</source>
        <translation>The list holds no pictures: no ROM was built. Add pictures first.</translation>
    </message>
    <message>
        <source>ROM 已写入 %1</source>
        <translation>ROM written to %1</translation>
    </message>
    <message>
        <source>%1
%2 字节, %3 幅图片</source>
        <translation>%1
%2 bytes, %3 pictures</translation>
    </message>
    <message>
        <source>列表已保存到 %1</source>
        <translation>List saved to %1</translation>
    </message>
    <message>
        <source>打开另一个图片列表之前要保存对这个列表的修改吗?</source>
        <translation>Save the changes to this picture list before opening another?</translation>
    </message>
    <message>
        <source>列表最多 %1 幅图片, 其余的没有读取.</source>
        <translation>A list holds %1 pictures at most; the rest were not read.</translation>
    </message>
    <message>
        <source>列表只读前 %1 字节; 它列出的图片中有 %2 幅在这之后, 没有读取.</source>
        <translation>Only the first %1 bytes of a list are read; %2 pictures it names lie past them and were not read.</translation>
    </message>
    <message>
        <source>已停止, 列表保持不变.  </source>
        <translation>Stopped; the list is unchanged.  </translation>
    </message>
    <message>
        <source>已停止.  </source>
        <translation>Stopped.  </translation>
    </message>
    <message>
        <source>清空列表之前要保存对图片列表的修改吗?</source>
        <translation>Save the changes to the picture list before clearing it?</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>添加图片(&amp;A)...</source>
        <translation>&amp;Add pictures...</translation>
    </message>
    <message>
        <source>打开图片列表(&amp;O)...</source>
        <translation>&amp;Open list...</translation>
    </message>
    <message>
        <source>最近的图片列表(&amp;R)</source>
        <translation>Open &amp;recent</translation>
    </message>
    <message>
        <source>保存图片列表(&amp;S)</source>
        <translation>&amp;Save list</translation>
    </message>
    <message>
        <source>图片列表另存为(&amp;V)...</source>
        <translation>Save list &amp;as...</translation>
    </message>
    <message>
        <source>创建 GBA ROM(&amp;B)...</source>
        <translation>&amp;Build ROM...</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>删除图片(&amp;D)</source>
        <translation>&amp;Delete picture</translation>
    </message>
    <message>
        <source>清空列表(&amp;C)</source>
        <translation>&amp;Clear list</translation>
    </message>
    <message>
        <source>上移(&amp;P)</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>下移(&amp;N)</source>
        <translation>Move do&amp;wn</translation>
    </message>
    <message>
        <source>默认 Jpeg 设置(&amp;J)...</source>
        <translation>&amp;Defaults...</translation>
    </message>
    <message>
        <source>Rom 设置(&amp;O)...</source>
        <translation>R&amp;OM setup...</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>手动调整没有保存: %1 已不在列表中.</source>
        <translation>The manual adjustment was not kept: %1 is no longer in the list.</translation>
    </message>
    <message>
        <source>图片列表中有尚未保存的修改。</source>
        <translation>The picture list has changes that are not saved.</translation>
    </message>
    <message>
        <source>Jpeg 选项</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Rom 选项</source>
        <translation>ROM options</translation>
    </message>
    <message>
        <source>原始图片边框</source>
        <translation>Source preview frame</translation>
    </message>
    <message>
        <source>目标图片边框</source>
        <translation>Target preview frame</translation>
    </message>
    <message>
        <source>%1[*] - Cartfolio V %2  - 由 Cartfolio 团队制作</source>
        <translation>%1[*] - Cartfolio V %2  - by the Cartfolio team</translation>
    </message>
    <message>
        <source>将图片拖放到这里, 或使用“%1”</source>
        <translation>Drop pictures here, or use %1</translation>
    </message>
    <message>
        <source>按名称排序(&amp;M)</source>
        <translation>Sort by &amp;name</translation>
    </message>
    <message>
        <source>按拍摄日期排序(&amp;T)</source>
        <translation>Sort by date &amp;taken</translation>
    </message>
    <message>
        <source>按名称排序</source>
        <translation>Sort by name</translation>
    </message>
    <message>
        <source>已按名称排序.</source>
        <translation>Sorted by name.</translation>
    </message>
    <message>
        <source>没有按拍摄日期排序: 图片列表正在改变.</source>
        <translation>Not sorted by date taken: the picture list was changing.</translation>
    </message>
    <message>
        <source>按拍摄日期排序</source>
        <translation>Sort by date taken</translation>
    </message>
    <message>
        <source>已按拍摄日期排序.</source>
        <translation>Sorted by date taken.</translation>
    </message>
    <message>
        <source>正在读取 %1 幅图片的拍摄日期...</source>
        <translation>Reading the dates %1 pictures were taken...</translation>
    </message>
    <message>
        <source>图片列表已是这个顺序.</source>
        <translation>The picture list is in that order already.</translation>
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
    <message>
        <source>%1 加一</source>
        <translation>%1 up</translation>
    </message>
    <message>
        <source>%1 减一</source>
        <translation>%1 down</translation>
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
    <message>
        <source>从 ROM 映像取文件头标志</source>
        <translation>Header logo from a ROM image</translation>
    </message>
    <message>
        <source>Gameboy Advance Rom (*.gba)</source>
        <translation>Gameboy Advance Rom (*.gba)</translation>
    </message>
    <message>
        <source>全部文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>文件头标志 (真机需要)</source>
        <translation>Header logo (for real consoles)</translation>
    </message>
    <message>
        <source>从 ROM 映像取文件头标志...</source>
        <translation>Header logo from a ROM image...</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>文件头标志取自</source>
        <translation>Header logo taken from</translation>
    </message>
    <message>
        <source>无: 只有模拟器能启动相册</source>
        <translation>None (emulators only)</translation>
    </message>
    <message>
        <source>不能用这个 ROM 映像的文件头标志:</source>
        <translation>The header logo of this ROM image cannot be used:</translation>
    </message>
    <message>
        <source>Rom内部名</source>
        <translation>ROM title</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>请输入密码, 或者关闭密码</source>
        <translation>Enter a password, or switch it off.</translation>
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
    <message>
        <source>裁剪线</source>
        <translation>Crop lines</translation>
    </message>
    <message>
        <source>左边的线</source>
        <translation>the left line</translation>
    </message>
    <message>
        <source>左上角</source>
        <translation>the top-left corner</translation>
    </message>
    <message>
        <source>上边的线</source>
        <translation>the top line</translation>
    </message>
    <message>
        <source>右上角</source>
        <translation>the top-right corner</translation>
    </message>
    <message>
        <source>右边的线</source>
        <translation>the right line</translation>
    </message>
    <message>
        <source>右下角</source>
        <translation>the bottom-right corner</translation>
    </message>
    <message>
        <source>下边的线</source>
        <translation>the bottom line</translation>
    </message>
    <message>
        <source>左下角</source>
        <translation>the bottom-left corner</translation>
    </message>
    <message>
        <source>全部文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>支持的文件 (%1)</source>
        <translation>Supported files (%1)</translation>
    </message>
    <message>
        <source>Cartfolio 图片列表 (*.sld)</source>
        <translation>Cartfolio picture lists (*.sld)</translation>
    </message>
    <message>
        <source>Gameboy Advance Rom (*.gba)</source>
        <translation>Gameboy Advance Rom (*.gba)</translation>
    </message>
    <message>
        <source>原始图片</source>
        <translation>Source picture</translation>
    </message>
    <message>
        <source>整幅图片。点击查看左上角的原大像素。</source>
        <translation>The whole picture. Click to see its top-left pixels at full size.</translation>
    </message>
    <message>
        <source>左上角的原大像素。点击查看整幅图片。</source>
        <translation>The top-left pixels at full size. Click to see the whole picture.</translation>
    </message>
    <message>
        <source>左 %1, 上 %2, 右 %3, 下 %4; 方向键移动的是%5。</source>
        <translation>Left %1, top %2, right %3, bottom %4; the arrow keys move %5.</translation>
    </message>
    <message>
        <source>拖动线条或角; 方向键移动所选的线或角 (按住 Shift 每次 10), 空格键选择另一条线或另一个角。</source>
        <translation>Drag a line or a corner; the arrow keys move the chosen one (10 at a time with Shift), Space chooses another line or corner.</translation>
    </message>
</context>
<context>
    <name>ListEdits</name>
    <message>
        <source>Jpeg 质量</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>gamma</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>contrast</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>turn</translation>
    </message>
    <message>
        <source>锐化</source>
        <translation>sharpen</translation>
    </message>
    <message>
        <source>调整类型</source>
        <translation>resize mode</translation>
    </message>
    <message>
        <source>取样方式</source>
        <translation>sampling mode</translation>
    </message>
    <message>
        <source>启用手动调整</source>
        <translation>manual adjust</translation>
    </message>
    <message>
        <source>手动调整</source>
        <translation>manual adjustment</translation>
    </message>
    <message>
        <source>添加图片</source>
        <translation>adding pictures</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>deleting a picture</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>clearing the list</translation>
    </message>
    <message>
        <source>移动图片</source>
        <translation>moving a picture</translation>
    </message>
</context>
<context>
    <name>SkippedFiles</name>
    <message>
        <source>无法读取</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>不是图片, 或图片已损坏</source>
        <translation>not a picture, or a damaged one</translation>
    </message>
    <message>
        <source>不支持的图片格式</source>
        <translation>unsupported format</translation>
    </message>
    <message>
        <source>太大</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>列表已满 (最多 999 幅图片)</source>
        <translation>the list is full (999 pictures at most)</translation>
    </message>
    <message>
        <source>出错</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>已添加 %1 幅图片 (共 %2 个文件); 略过 %3 个</source>
        <translation>%1 of %2 pictures added; %3 skipped</translation>
    </message>
    <message numerus="yes">
        <source>%n 个文件没有加入列表:</source>
        <translation>
            <numerusform>%n file was not added:</numerusform>
            <numerusform>%n files were not added:</numerusform>
        </translation>
    </message>
    <message>
        <source>另有 %1 个, 见详细信息.</source>
        <translation>and %1 more: see the details.</translation>
    </message>
</context>
</TS>
