#pragma once
#include "engine/Layer.h"
#include "exams/AnnalesPapers.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

class BacPaperReader;
class InputExercise;
class KitButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The packaged exam papers of the learner's final exam over the home hub: BEM papers for 4AM,
// worked question by question in the typed-answer exercise and marked out of 20, and mock Bac
// papers, which open in the paper reader. Nothing of a paper's run is kept.
class AnnalesScreen : public Layer {
    Q_OBJECT
public:
    static constexpr int LAYER = 150;
    static inline const QString PATH = QStringLiteral("ui/AnnalesScreen");
    static inline const QString NO_PAPERS = QStringLiteral("لا توجد مواضيع متاحة.");
    static inline const QString NO_HINT = QStringLiteral("ابدأ بالقاعدة المناسبة.");

    explicit AnnalesScreen(QWidget* parent = nullptr);
    ~AnnalesScreen() override;

    Q_INVOKABLE void open();
    Q_INVOKABLE void _close();
    // Starts the paper of a listed entry's file; false when nothing opens.
    bool start_paper(const QString& file);
    Q_INVOKABLE void start_first_paper();
    Q_INVOKABLE void show_list();
    Q_INVOKABLE void show_results();
    Q_INVOKABLE void next_question();
    Q_INVOKABLE void previous_question();
    Q_INVOKABLE void open_hint();
    Q_INVOKABLE void open_steps();
    Q_INVOKABLE void open_smart_teacher();
    // The reader's modes, for the snapshot tool.
    Q_INVOKABLE void reader_self_mark();

    const nlohmann::json& papers() const { return *_exams; }
    int question_index() const { return _idx; }
    int question_count() const { return int(_flat.size()); }
    double score() const { return _score; }
    double total_points() const { return _total_points; }
    int answered() const { return int(_answered.size()); }
    int run_nonce() const { return _run_nonce; }
    InputExercise* exercise() const;
    BacPaperReader* reader() const;
    QString page() const { return _page; }

private:
    void build_frame();
    void clear_page();
    void show_question(int index);
    void on_completed(int nonce, int index);
    void fit_touch();
    KitButton* button(const QString& text, QWidget* parent);
    bool panel_open() const;

    std::unique_ptr<nlohmann::json> _exams;
    std::unique_ptr<nlohmann::json> _paper;  // the paper worked question by question; _flat points into it
    std::vector<AnnalesPapers::Item> _flat;
    int _idx = 0;
    double _total_points = 0.0;
    double _score = 0.0;
    QSet<int> _answered;
    int _run_nonce = 0;
    bool _opened = false;
    double _unit = 1.0;
    QString _year;
    QString _page;
    QWidget* _frame = nullptr;
    QVBoxLayout* _column = nullptr;
    QScrollArea* _scroll = nullptr;
    QPointer<InputExercise> _exercise;
    QPointer<BacPaperReader> _reader;
    QPointer<QWidget> _panel;
};
