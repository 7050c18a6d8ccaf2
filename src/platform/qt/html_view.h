#pragma once

#include <QTextBrowser>

#include <functional>
#include <string>

namespace Skorvan {

// A view that renders an HTML string and nothing else: links are not followed and no image, style
// sheet or other resource is read, from a file or from the network, whatever the HTML names.
// "Navigation starting" and "navigation completed" are reported around each new content.
class html_view final : public QTextBrowser {
public:
    explicit html_view(QWidget* parent = nullptr);

    void navigate_to_string(const std::string& html);

    std::function<void()> navigation_starting;
    std::function<void()> navigation_completed;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace Skorvan
