// Any bytes, as text from outside would arrive: the maths normalisation, the plain and tagged
// forms, the rich-text converter, and the math label's whole pipeline (parse, measure, split,
// wrap at two widths, draw) must end, quickly, without a fault.
#include "engine/Paths.h"
#include "math/TeXEngine.h"
#include "math/MathTeXLabel.h"
#include "math/RichText.h"
#include "math/label/MathNode.h"
#include "math/label/MathParser.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

namespace {
QWidget* g_page = nullptr;
MathTeXLabel* g_label = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);  // never destroyed: Qt must outlive libFuzzer's exit
    Paths::set_packaged_override(QStringLiteral(QALAMIRO_DATA_DIR));
    TeXEngine::install_font();
    g_page = new QWidget;
    g_page->resize(420, 2000);
    g_page->show();
    g_label = new MathTeXLabel(g_page);
    g_label->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)TeXEngine::render_plain(text);
    (void)RichText::from_tags(TeXEngine::render_bbcode_auto(text));
    (void)TeXEngine::render_text_fragment(text);
    (void)math_dump(MathParser::_parse_string(text));

    g_label->resize(380, 10);
    g_label->set_source(text);
    g_label->resize(120, g_label->height());
    g_label->resize(16, g_label->height());  // scaled, not wrapped
    g_label->resize(300, std::min(g_label->minimumHeight(), 1500));
    QImage image(g_label->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    g_label->render(&p);
    return 0;
}
