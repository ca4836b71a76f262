/*
 * Builds the about box: a sunken panel holding the icon, product name and version, a grid of
 * caption and value rows and a wrapped note, above an OK button that accepts. Address labels made
 * by MakeLink carry their URL in a "Target" property and have the box as their event filter, which
 * recolours them on hover and opens the URL through OpenUrl. OnFormShow fills the total memory
 * once, starts the one-second Refresh timer and fills the free line at once; each tick then
 * rewrites only the free line through UpdateFreeMemory.
 */
#include "ui/AboutBox.h"

#include "ui/Assets.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr QRgb LinkColour = qRgb(0, 0, 255);   // blue at rest
constexpr QRgb HoverColour = qRgb(255, 0, 0);  // red under the mouse

}  // namespace

QString TAB::FourPartVersion(const QString& version) {
    QStringList parts = version.split('.');
    while (parts.size() < 4)
        parts.append("0");
    return parts.join('.');
}

// OpenUrl gets its default here, so a test can replace it after construction and before any click.
// Refresh has the box as parent.
TAB::TAB(QWidget* parent, TMessenger&, const TAssets& assets, const QString& email, const QString& webSite)
    : TFormDialog(parent), OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }), Refresh(this) {
    setWindowTitle(Text("О программе"));
    // With CustomizeWindowHint only the title and close button are shown, with no minimise or
    // maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* panel = new QFrame(this);
    panel->setObjectName("P");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    auto* icon = new QLabel(panel);
    icon->setObjectName("ProgramIcon");
    // Scaled contents stretch a pixmap of any other size to the fixed 63 by 63.
    icon->setFixedSize(63, 63);
    icon->setScaledContents(true);
    icon->setPixmap(assets.ProgramIcon().pixmap(63, 63));
    auto* product = new QLabel(Text("Игра \"Реверси\""), panel);
    product->setObjectName("ProductName");
    QFont productFont = product->font();
    productFont.setBold(true);
    product->setFont(productFont);
    auto* version = new QLabel(Text("Версия: ") + FourPartVersion(FLIPFIELD_VERSION) + Text(" (билд - ") +
                                   FLIPFIELD_BUILD_DATE + ")",
                               panel);
    version->setObjectName("Version");
    auto* title = new QVBoxLayout;
    title->addStretch();
    title->addWidget(product);
    title->addWidget(version);
    title->addStretch();
    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addSpacing(8);
    head->addLayout(title, 1);

    auto* author = new QLabel(Text("Mirkoval"), panel);
    author->setObjectName("L1");
    author->setAlignment(Qt::AlignCenter);
    // An empty address gives no label, and the row loop below skips it. The label is made without
    // a parent and is reparented when its layout is installed on the panel.
    QLabel* mail = email.isEmpty() ? nullptr
                                   : MakeLink(email, QUrl(Text("mailto:") + email), "L2",
                                              "Нажмите на эту ссылку, чтобы отправить мне письмо");
    QLabel* web = webSite.isEmpty() ? nullptr
                                    : MakeLink(webSite, QUrl(webSite), "L3",
                                               "Нажмите на эту ссылку, чтобы перейти на веб-сайт программы");
    L4 = new QLabel(panel);
    L4->setObjectName("L4");
    L5 = new QLabel(panel);
    L5->setObjectName("L5");
    // Room for the widest figures, so the box keeps its size as they change.
    L5->setMinimumWidth(L5->fontMetrics().horizontalAdvance(Text("18446744073709551615 байт (100,00 %)")));
    auto* facts = new QGridLayout;
    facts->setColumnStretch(1, 1);
    // The array's order is the rows' order. row counts only the kept rows, so with no e-mail the
    // WWW row moves up with no gap.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Автор:", author}, {"E-mail:", mail}, {"WWW:", web}, {"Всего памяти:", L4}, {"Памяти свободно:", L5}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        if (!value)
            continue;  // no address, no row
        facts->addWidget(new QLabel(Text(caption), panel), row, 0);
        facts->addWidget(value, row++, 1);
    }

    auto* comments = new QLabel(Text("Игра Реверси использует динамически подключаемые библиотеки (dll) с "
                                     "алгоритмами игры компьютера, которые можно создать самому. Более подробное "
                                     "описание читайте в файле readme.txt"),
                                panel);
    comments->setObjectName("Comments");
    comments->setAlignment(Qt::AlignCenter);
    comments->setWordWrap(true);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(head);
    panelLayout->addSpacing(6);
    panelLayout->addLayout(facts);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(comments);

    auto* ok = new QPushButton(Text("OK"), this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    ok->setToolTip(Text("Нажмите эту кнопку, чтобы закрыть это окно"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // Only the interval is set here; the timer is started in OnFormShow.
    Refresh.setInterval(1000);
    connect(&Refresh, &QTimer::timeout, this, &TAB::UpdateFreeMemory);
    // The wrapped comment sets the height for the design width.
    setFixedWidth(std::max(278, layout->sizeHint().width()));
    // The height is asked at the width just fixed, because the word-wrapped note grows taller as
    // the box narrows; 267 is the floor.
    setFixedHeight(std::max(267, layout->heightForWidth(width())));
}

// The "Target" property is what eventFilter uses to tell a link from any other label. The link
// starts in the rest colour.
QLabel* TAB::MakeLink(const QString& text, const QUrl& target, const char* name, const char* tip) {
    auto* link = new QLabel(text);
    link->setObjectName(name);
    link->setToolTip(Text(tip));
    link->setCursor(Qt::PointingHandCursor);
    link->setProperty("Target", target);
    SetHover(link, false);
    link->installEventFilter(this);
    return link;
}

// Under the mouse the link is red and underlined; at rest it is blue without underline.
void TAB::SetHover(QLabel* link, bool hovered) {
    QFont font = link->font();
    font.setUnderline(hovered);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(hovered ? HoverColour : LinkColour));
    link->setPalette(palette);
}

// Events of anything but a label with a valid Target pass through untouched. Enter and Leave only
// change the look and are not consumed. The URL opens only on a left-button release with the
// pointer still inside the label, so pressing on a link and dragging off it opens nothing; that
// release is consumed.
bool TAB::eventFilter(QObject* watched, QEvent* event) {
    auto* link = qobject_cast<QLabel*>(watched);
    if (!link || !link->property("Target").isValid())
        return false;
    switch (event->type()) {
    case QEvent::Enter: SetHover(link, true); break;
    case QEvent::Leave: SetHover(link, false); break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            link->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            OpenUrl(link->property("Target").toUrl());
            return true;
        }
        break;
    default: break;
    }
    return false;
}

void TAB::OnFormShow() {
    Refresh.start();
    TPhysicalMemory memory;
    // When the read fails, L4 keeps its earlier text, which is empty the first time.
    if (ReadMemory(memory))
        L4->setText(QString::number(memory.Total) + Text(" байт"));
    // At once, not a second later.
    UpdateFreeMemory();
}

void TAB::UpdateFreeMemory() {
    TPhysicalMemory memory;
    // A failed read leaves L5 as it was, and a zero total is turned away before it could divide by
    // zero.
    if (!ReadMemory(memory) || memory.Total == 0)
        return;
    // Example: 2000000000 free of 8000000000 gives 25.00, written with the default locale's
    // decimal separator.
    const double share = double(memory.Free) * 100.0 / double(memory.Total);
    L5->setText(QString::number(memory.Free) + Text(" байт (") + QLocale().toString(share, 'f', 2) + Text(" %)"));
}
