#pragma once
// One running converter per user. The first start holds a lock file in the
// runtime folder; a second start leaves a hand-off file there and ends, and the
// first one, which looks for it every 100 ms, comes to the front.
// Stands in for the registry-based single instance and hand-off machinery.
#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <memory>

class TEinzelInstanz : public QObject
{
    Q_OBJECT
public:
    // ordner: where lock and hand-off files live; empty means the user's runtime folder.
    explicit TEinzelInstanz(const QString &name, const QString &ordner = {}, QObject *parent = nullptr);

    // True when this is the only instance; it then starts watching for hand-offs.
    bool Beanspruchen();
    // Asks the running instance to come to the front.
    bool NachVorneBitten() const;

signals:
    void NachVorneGebeten();

private:
    void Pruefen();

    QString FUebergabe;
    std::unique_ptr<QLockFile> FSperre;
    QTimer FTimer;
};
