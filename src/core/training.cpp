#include "training.h"

#include "conversions.h"
#include "numberformat.h"

#include <algorithm>
#include <stdexcept>

// Every draw's input row and target row are prepared here, once: m_input holds one row of guess + 1
// values per draw (the prediction's position n in the row of draw 0, which training never uses as
// input), m_output one row of pool values for the empty working draw followed by one row per draw.
// A training step then only picks two rows, so that it costs no more than the Train call itself.
TTrainingRun::TTrainingRun(const QStringList& history, int guess, int pool, int middleLayers, int epochCount,
                           MessageSink addMessage)
    : m_guess(guess), m_pool(pool), m_middleLayers(middleLayers), m_epochCount(epochCount),
      m_addMessage(std::move(addMessage))
{
    // The window enables the run only for two draws or more; without any draw there is nothing to
    // predict from.
    if (history.isEmpty())
        throw std::invalid_argument("TTrainingRun needs at least one draw");

    m_draws.reserve(history.size());
    for (const QString& draw : history) {
        std::vector<qint32> numbers;
        for (const QString& item : SplitCommaText(draw))
            numbers.push_back(StrToInt(item));
        m_draws.push_back(std::move(numbers));
    }

    const auto drawCount = static_cast<qint32>(m_draws.size());
    m_input.reserve(m_draws.size() * (m_guess + 1));
    m_output.assign(m_pool, 0.0f);
    m_output.reserve((m_draws.size() + 1) * m_pool);
    for (int index = 0; index < drawCount; ++index) {
        loadDraw(index);
        setTarget();
        setInput(index == 0 ? drawCount : index);
    }
    m_working = nullptr;
}

QStringList TTrainingRun::LayerList(int guess, int pool, int middleLayers)
{
    QStringList layers{QString::number(guess + 1)};
    if (middleLayers > 0)
        layers.append(QString::number(middleLayers));
    layers.append(QString::number(pool));
    return layers;
}

void TTrainingRun::start(TTrainableNetwork& network)
{
    network.BuildLayers(LayerList(m_guess, m_pool, m_middleLayers));
    m_addMessage(QStringLiteral("network training started"));
    m_working = nullptr;
    m_bestError = 1.0f;
    m_epochError = 0.0f;
    m_epochErrors.clear();
    m_epoch = 0;
}

void TTrainingRun::runEpoch(TTrainableNetwork& network)
{
    const int drawCount = static_cast<int>(m_draws.size());
    const float* const inputs = m_input.data();
    const float* const targets = m_output.data() + m_pool; // the row of draw 0
    const int inputSize = m_guess + 1;

    ++m_epoch;
    m_epochError = 0.0f;
    // A step's target is the working draw as the step finds it: empty in the run's very first step,
    // the newest draw at the start of every later epoch, else the step's own input draw.
    const float* target = m_working ? targets + (m_working - m_draws.data()) * m_pool : m_output.data();
    for (int k = drawCount - 1; k >= 1; --k) {
        m_epochError += network.Train(inputs + k * inputSize, target);
        target = targets + (k - 1) * m_pool;
    }
    if (drawCount > 1)
        m_working = &m_draws.front();

    m_epochError /= static_cast<float>(drawCount);
    m_epochErrors.append(m_epochError);
    if (m_epochError < m_bestError) {
        m_bestError = m_epochError;
        m_addMessage(QStringLiteral(" new min sqaure error, epoch %1, error %2")
                         .arg(m_epoch)
                         .arg(FormatFixed(m_bestError, 6)));
    }
}

QList<float> TTrainingRun::finish(TTrainableNetwork& network)
{
    m_addMessage(
        QStringLiteral("training ended, closing mean square error %1").arg(FormatFixed(m_epochError, 6)));
    loadDraw(0);
    QList<float> outputs(m_pool, 0.0f);
    network.Run(m_input.data(), outputs.data(), m_pool);
    return outputs;
}

void TTrainingRun::loadDraw(int index)
{
    m_working = &m_draws[index];
}

// Appends the target row of the working draw; numbers outside the pool set nothing.
void TTrainingRun::setTarget()
{
    const auto row = m_output.size();
    m_output.resize(row + m_pool, 0.0f);
    for (const qint32 number : *m_working) {
        if (number >= 1 && number <= m_pool)
            m_output[row + number - 1] = 1.0f;
    }
}

// Appends the input row of the working draw: its first guess numbers, then the position value; a draw
// of fewer numbers leaves the rest of its row at 0.
void TTrainingRun::setInput(qint32 position)
{
    const auto row = m_input.size();
    m_input.resize(row + m_guess + 1, 0.0f);
    const auto taken = std::min<std::size_t>(m_working->size(), static_cast<std::size_t>(m_guess));
    for (std::size_t j = 0; j < taken; ++j)
        m_input[row + j] = static_cast<float>((*m_working)[j]);
    m_input[row + taken] = static_cast<float>(position);
}

void RefillProbabilities(TProbabilityList& list, const QList<float>& outputs)
{
    // The list is refilled in place; one of another length is rebuilt to a record per output.
    if (list.size() != outputs.size())
        list.resize(outputs.size());
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        list[i].Number = static_cast<qint32>(i + 1);
        list[i].Probability = outputs[i];
    }
    SortProbabilities(list);
}
