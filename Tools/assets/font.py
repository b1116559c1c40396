"""Cuts the UI font out of Noto Sans CJK SC Bold (fonts-noto-cjk, SIL OFL 1.1).

The subset holds printable ASCII, common full-width and CJK punctuation, every Chinese character of
the game's log and UI texts, and a few UI words. It is a plain OpenType (CFF) font, not a collection,
so SDL2_ttf opens it directly. The family is renamed, as the OFL asks of modified versions.
Outputs: Assets/Resources/Fonts/UI.otf and LICENSE-OFL.txt.
"""

import os
import re
import sys

import common

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FAMILY_IN = "Noto Sans CJK SC"
FAMILY_OUT = "Tamsine UI"
COPYRIGHT_FILE = "/usr/share/doc/fonts-noto-cjk/copyright"

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
PUNCT = ("！＂＃％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｛｜｝～"
         "、。〈〉《》「」『』【】〔〕…—–·“”‘’￥°±×÷←→−≤≥≈")
# every Chinese character of the texts the game and its framework write to the log or show
GAME_TEXTS = [
    "Bug正在瑟瑟发抖！: ", "分数已更新: ", "LineGenerator.Instance.InitLine();开始生成路径...",
    "未分配分析数据JSON文件!", "音乐分析数据加载成功!", "节奏: {0} BPM", "开始播放音乐...", "停止播放音乐",
    "[LineGenerator] 初始化路径生成器", "beats总数{0}", "[LineGenerator] 路径生成完成，点数: {0}",
    "[LineGenerator] 未找到 PlayerControllor，玩家不会自动沿路径移动", "SingletonBase创建成功",
    "[LineGenerator] Fail limit reached — stopping music and showing FailPanel",
    "存储了int数据：{0}，值为{1}", "存储了float数据：{0}，值为{1}", "存储了string数据：{0}，值为{1}",
    "存储了bool数据：{0}，值为{1}", "存储了List数据：{0}，其长度为{1}", "存储了Dictionary数据：{0}，其长度为{1}",
    "读取了int数据：{0}，值为{1}", "读取了float数据：{0}，值为{1}", "读取了string数据：{0}，值为{1}",
    "读取了bool数据：{0}，值为{1}", "读取了List长度的数据：{0}，值为{1}", "读取了Dictionary长度的数据：{0}，值为{1}",
]
UI_WORDS = ("暂停 继续 返回 开始 胜利 失败 分数 得分 重试 再来一次 主页 主菜单 游戏 结束 设置 音乐 音效 教程 "
            "点击 击打 冲刺 跳过 准备 完美 错过 最高 关闭 确定 取消 加载中 恭喜 过关 你赢了 失误 次数 "
            "零一二三四五六七八九十百")

# the song list, results and settings screens, in Chinese
SCREEN_WORDS = "不中主乐件偏停全关典内冲准减击分判利刺动单发回困在大失夹始定少屏度建开式录成打找把抖放效数文新早时晚普暂曲最本析查模歌正率瑟确移简精纪经绩置胜言认议记设试语误败返进连选通重量键间难音页频高默！"

# the timing feedback on the HUD and the calibration screen, in Chinese
TIMING_WORDS = "完美 不错 通过 错过 误击 连击 生命 使用偏移 现为 校准 跟着节拍点击 点按区 空格或 取消 确定"


def charset():
    chars = (set(ASCII) | set(PUNCT) | set(UI_WORDS.replace(" ", "")) | set(SCREEN_WORDS) |
             set(TIMING_WORDS.replace(" ", "")))
    for text in GAME_TEXTS:
        chars |= set(text)
    return "".join(sorted(chars))


def face_index(path, family):
    from fontTools.ttLib import TTCollection
    coll = TTCollection(path, lazy=True)
    for i, fnt in enumerate(coll.fonts):
        if fnt["name"].getDebugName(1) == family:
            return i
    sys.exit("no face %r in %s" % (family, path))


def rename(font, family):
    """Gives the subset its own names (family, full name, PostScript name) on every platform record."""
    style = "Bold"
    ps = family.replace(" ", "") + "-" + style
    for rec in font["name"].names:
        if rec.nameID in (1, 16):
            rec.string = family
        elif rec.nameID == 4:
            rec.string = family + " " + style
        elif rec.nameID == 6:
            rec.string = ps
        elif rec.nameID == 3:
            rec.string = "1.000;" + ps
    cff = font["CFF "].cff
    cff.fontNames = [ps]
    top = cff.topDictIndex[0]
    top.FullName = family + " " + style
    top.FamilyName = family


def licence_text(copyright_line, trademark_line):
    """The OFL as Debian ships it in the package's copyright file, with the font's copyright line."""
    with open(COPYRIGHT_FILE, encoding="utf-8") as fh:
        text = fh.read()
    m = re.search(r"^License: SIL-1\.1\n((?: .*\n?)+)", text, re.M)
    if not m:
        sys.exit("OFL text not found in %s" % COPYRIGHT_FILE)
    body = "\n".join("" if ln.strip() == "." else ln[1:] for ln in m.group(1).splitlines())
    head = ("UI.otf is a subset of Noto Sans CJK SC Bold, renamed \"%s\".\n%s\n%s\n"
            "Taken from the Debian package fonts-noto-cjk, licensed under the SIL Open Font License 1.1:\n\n"
            % (FAMILY_OUT, copyright_line, trademark_line))
    return head + body.strip() + "\n"


def main():
    from fontTools import subset
    from fontTools.ttLib import TTFont
    if not os.path.exists(SOURCE):
        sys.exit("missing %s: run Tools/install-deps.sh assets" % SOURCE)
    chars = charset()
    idx = face_index(SOURCE, FAMILY_IN)
    font = TTFont(SOURCE, fontNumber=idx)
    copyright_line, trademark_line = font["name"].getDebugName(0), font["name"].getDebugName(7)
    opts = subset.Options()
    opts.layout_features = ["kern", "liga", "locl", "palt", "vert"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.hinting = True
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    rename(font, FAMILY_OUT)
    font.recalcTimestamp = False  # keep the source's dates so a rebuild gives the same bytes
    out = common.out_path("Fonts", "UI.otf")
    font.save(out)

    check = TTFont(out)
    cmap = check.getBestCmap()
    missing = [c for c in chars if ord(c) not in cmap]
    if missing:
        sys.exit("glyphs missing from the subset: %r" % "".join(missing))
    with open(common.out_path("Fonts", "LICENSE-OFL.txt"), "w", encoding="utf-8") as fh:
        fh.write(licence_text(copyright_line, trademark_line))
    print("wrote %s: %d characters, %d glyphs, %d bytes" % (out, len(chars), len(check.getGlyphOrder()),
                                                           os.path.getsize(out)))


if __name__ == "__main__":
    main()
