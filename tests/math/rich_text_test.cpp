/*
 * Checks how from_tags turns square-bracket tags into Qt rich text. A table compares exact markup,
 * a second test loads the result into a QTextDocument to see what a reader would see, and a third
 * feeds long bracket runs that must stay text.
 */
#include "TeXCases.h"

#include "math/RichText.h"

#include <QTextDocument>

namespace {

QString inner(const QString& html) {
    const QString head = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    EXPECT_TRUE(html.startsWith(head) && html.endsWith("</div>")) << html.toStdString();
    // The 6 is the length of "</div>". EXPECT doesn't end the function, so this line runs even if
    // the wrapper was wrong.
    return html.mid(head.size(), html.size() - head.size() - 6);
}

// The tags lesson texts and their presenter write: each becomes markup or goes, text kept.
TEST(RichTextTags, LessonTagsBecomeMarkupOrGo) {
    // A tag with an unusable value goes but its text stays, as with a size of "big" or a colour
    // carrying ";font-size:99px", which would otherwise add a style of its own. Numbers out of
    // range are clamped: 400 becomes 96. Brackets that are no tag, as in u[n], are left as
    // written.
    const TextCase rows[] = {
        {"strike", u"[s]x[/s]", u"<s>x</s>"},
        {"code", u"[code]f(x)[/code]", u"<code>f(x)</code>"},
        {"left", u"[left]a[/left]", u"<div align=\"left\">a</div>"},
        {"fill", u"[fill]a[/fill]", u"<div align=\"justify\">a</div>"},
        {"indent", u"[indent]a[/indent]", u"<div style=\"-qt-block-indent:1\">a</div>"},
        {"named_colour", u"[color=red]a[/color]", u"<span style=\"color:#ffff0000\">a</span>"},
        {"background", u"[bgcolor=#FFEE00]a[/bgcolor]", u"<span style=\"background-color:#FFEE00\">a</span>"},
        {"font_size", u"[font_size=20]a[/font_size]", u"<span style=\"font-size:20px\">a</span>"},
        {"font_size_clamped", u"[font_size=400]a[/font_size]", u"<span style=\"font-size:96px\">a</span>"},
        {"font_size_not_a_number", u"[font_size=big]a[/font_size]b", u"ab"},
        {"font_file", u"[font=res://fonts/NotoSansArabic-Bold.ttf]عنوان[/font]", u"عنوان"},
        {"link", u"[url=https://example.org/?a=1&b=2]رابط[/url]", u"رابط"},
        {"bare_link", u"[url]x[/url]", u"x"},
        {"foreground", u"[fgcolor=#000]a[/fgcolor]", u"a"},
        {"outline", u"[outline_color=#fff]a[/outline_color]", u"a"},
        {"colour_without_value", u"[color]a[/color]", u"a"},
        {"colour_name_injection", u"[color=red;font-size:99px]a[/color]", u"a"},
        {"dropped_inside_kept", u"[b][font=x]a[/font]b[/b]", u"<b>ab</b>"},
        {"lesson_brackets", u"u[n] = 2 و [] و [أ]", u"u[n] = 2 و [] و [أ]"},
        {"bracket_before_tag", u"[a [b]x[/b]", u"[a <b>x</b>"},
        {"tag_across_lines", u"[b\n]x", u"[b<br/>]x"},
    };
    for (const TextCase& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(inner(RichText::from_tags(QString::fromUtf16(r.in))), QString::fromUtf16(r.out));
    }
}

// Whatever a known tag carries, Qt shows only the text between the tags.
TEST(RichTextTags, NoKnownTagIsShownAsText) {
    const char* names[] = {"b", "i", "u", "s", "code", "sup", "sub", "center", "right", "left", "fill", "indent",
                           "color", "bgcolor", "fgcolor", "outline_color", "font_size", "font", "url"};
    const char* values[] = {"", "=#2D5DA1", "=18", "=res://x.ttf", "=\"<script>\""};
    // Pairs all 19 names with all 5 values, even where a value makes no sense for the tag.
    for (const char* name : names)
        for (const char* value : values) {
            const QString tagged = QStringLiteral("[%1%2]نص[/%1]").arg(QLatin1String(name), QLatin1String(value));
            SCOPED_TRACE(tagged.toStdString());
            QTextDocument doc;
            doc.setHtml(RichText::from_tags(tagged));
            // Trimmed because block markup such as a div may leave line breaks around the word.
            EXPECT_EQ(doc.toPlainText().trimmed(), QStringLiteral("نص"));
        }
}

// A tag is looked for only nearby, so a line of many brackets converts in linear time.
TEST(RichTextTags, LongBracketsStayText) {
    // The closing bracket comes over 300 characters after the opening one, too far to be matched,
    // so the tag stays visible.
    const QString long_value = QStringLiteral("[url=") + QString(300, 'a') + QStringLiteral("]x");
    EXPECT_TRUE(inner(RichText::from_tags(long_value)).startsWith(QStringLiteral("[url=")));
    // No bracket is ever closed; searching to the end from each one would take about 50000 * 50000
    // / 2 = 1.25 billion steps.
    const QString many = QString(50000, '[');
    EXPECT_EQ(inner(RichText::from_tags(many)), many);
}

}  // namespace
