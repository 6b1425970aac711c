// Typesetting costs of the math label on the shared corpus (tex_corpus.json, also read by
// katex_compare.sh): rebuild (parse and measure) of formulas and lesson paragraphs, re-wrap at a
// new width, drawing, and the source normalisation every label runs.
// Goals: formula rebuild median <= 20 us; 2 KB paragraph with ten formulas: rebuild <= 1 ms,
// re-wrap <= 0.2 ms.
#include "math/TeXEngine.h"
#include "math/MathTeXLabel.h"
#include "math/label/MathParser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

struct Corpus {
    QStringList formulas;
    QStringList paragraphs;
};

const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus out;
        QFile f(QStringLiteral(QALAMIRO_BENCH_DIR "/tex_corpus.json"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("bench: tex_corpus.json not found");
        const auto j = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        for (const auto& s : j["formulas"]) out.formulas << QString::fromStdString(s.get<std::string>());
        for (const auto& s : j["paragraphs"]) out.paragraphs << QString::fromStdString(s.get<std::string>());
        return out;
    }();
    return c;
}

// Shown labels, so that a resize reaches them at once as it does on a screen.
struct Labels {
    explicit Labels(const QStringList& texts, int width, bool wrap_in_dollars) {
        page.resize(width + 20, 4000);
        page.show();
        for (const QString& t : texts) {
            auto* l = new MathTeXLabel(&page);
            l->resize(width, 10);
            l->show();
            l->set_source(wrap_in_dollars ? '$' + t + '$' : t);
            labels.push_back(l);
        }
    }
    QWidget page;
    std::vector<MathTeXLabel*> labels;
};

void BM_RebuildFormula(benchmark::State& state) {
    Labels set(corpus().formulas, 380, true);
    size_t i = 0;
    for (auto _ : state) {
        set.labels[i++ % set.labels.size()]->_rebuild();
    }
}
BENCHMARK(BM_RebuildFormula)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RebuildParagraph(benchmark::State& state) {
    Labels set(corpus().paragraphs, 380, false);
    size_t i = 0;
    for (auto _ : state) set.labels[i++ % set.labels.size()]->_rebuild();
    state.SetBytesProcessed(int64_t(state.iterations()) * corpus().paragraphs[0].toUtf8().size());
}
BENCHMARK(BM_RebuildParagraph)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RewrapParagraph(benchmark::State& state) {
    Labels set(corpus().paragraphs, 380, false);
    MathTeXLabel* l = set.labels[0];
    int width = 380;
    for (auto _ : state) {
        width = width == 380 ? 300 : 380;
        l->resize(width, l->height());
    }
}
BENCHMARK(BM_RewrapParagraph)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawParagraph(benchmark::State& state) {
    Labels set(corpus().paragraphs, 380, false);
    MathTeXLabel* l = set.labels[0];
    QImage image(l->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        l->render(&p);
    }
}
BENCHMARK(BM_DrawParagraph)->Unit(benchmark::kMicrosecond);

// A long lesson text in one label, painted as a phone's scroll view shows it: one 915 px
// screenful in the middle. Goal: the cost of a screenful, not of the whole text.
void BM_DrawLongTextInViewport(benchmark::State& state) {
    const QString text = corpus().paragraphs.join(QStringLiteral("\n")).repeated(6);
    Labels set({text}, 380, false);
    MathTeXLabel* l = set.labels[0];
    l->resize(380, l->minimumHeight());
    QImage image(QSize(380, 915), QImage::Format_ARGB32_Premultiplied);
    const int middle = std::max(0, l->height() / 2 - 457);
    for (auto _ : state) {
        QPainter p(&image);
        l->render(&p, QPoint(), QRegion(0, middle, 380, 915));
    }
    state.counters["label_height_px"] = l->height();
}
BENCHMARK(BM_DrawLongTextInViewport)->Unit(benchmark::kMillisecond);

void BM_ParseFormulas(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& f : corpus().formulas) benchmark::DoNotOptimize(MathParser::_parse_string(f));
    state.SetItemsProcessed(int64_t(state.iterations()) * corpus().formulas.size());
}
BENCHMARK(BM_ParseFormulas);

void BM_ToMathSource(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& p : corpus().paragraphs) benchmark::DoNotOptimize(TeXEngine::to_math_source(p));
}
BENCHMARK(BM_ToMathSource)->Unit(benchmark::kMicrosecond);

// The work a KaTeX renderToString call stands for: every formula of the corpus, and every
// paragraph's formulas, typeset from scratch once.
void BM_CorpusTypesetAll(benchmark::State& state) {
    Labels formulas(corpus().formulas, 380, true);
    Labels paragraphs(corpus().paragraphs, 380, false);
    for (auto _ : state) {
        for (MathTeXLabel* l : formulas.labels) l->_rebuild();
        for (MathTeXLabel* l : paragraphs.labels) l->_rebuild();
    }
}
BENCHMARK(BM_CorpusTypesetAll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TeXEngine::install_font();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
