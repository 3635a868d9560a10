#include "measured.h"
#include "text.h"

#include <utility>

namespace smith::design {

std::string measuredFilePath(const std::string &loadPath, const std::string &designPath)
{
    if (loadPath.empty() || loadPath.front() == '/')
        return loadPath;
    const std::size_t slash = designPath.rfind('/');
    if (slash == std::string::npos)
        return loadPath;
    return designPath.substr(0, slash + 1) + loadPath;
}

std::optional<std::string> measuredSamples(
    MeasuredLoad &load, const touchstone::Network &network, double z0, const std::string &name)
{
    if (load.port < 1 || load.port > network.ports) {
        return name + ": port " + std::to_string(load.port) + " does not exist (the file has "
            + std::to_string(network.ports) + (network.ports == 1 ? " port)" : " ports)");
    }
    if (network.count() == 0)
        return name + ": no frequencies";
    auto gamma = touchstone::reflection(network, load.port, z0);
    if (!gamma)
        return name + ": port " + std::to_string(load.port) + " cannot be renormalized to " + formatNumber(z0, 17)
            + " ohms";
    auto samples = std::make_shared<MeasuredSamples>();
    samples->frequencies = network.frequencies;
    samples->reflections = std::move(*gamma);
    samples->reference = z0;
    load.samples = std::move(samples);
    return std::nullopt;
}

std::optional<std::string> readMeasuredLoad(
    MeasuredLoad &load, const std::string &designPath, double z0, const touchstone::ReadOptions &options)
{
    const std::string file = measuredFilePath(load.path, designPath);
    touchstone::ReadResult r = touchstone::readFile(file, measuredReadOptions(options));
    if (!r.ok) // a fault, or a read cancelled through `options`
        return r.message;
    return measuredSamples(load, r.network, z0, file);
}

std::optional<std::string> resolveMeasuredLoad(Design &d, const std::string &designPath)
{
    auto *m = std::get_if<MeasuredLoad>(&d.load);
    if (!m)
        return std::nullopt;
    MeasuredLoad load = *m;
    if (auto error = readMeasuredLoad(load, designPath, d.z0))
        return error;
    Design resolved = d;
    resolved.load = std::move(load);
    if (auto p = designProblem(resolved))
        return designPath + ": " + p->text();
    d = std::move(resolved);
    return std::nullopt;
}

touchstone::ReadOptions measuredReadOptions(touchstone::ReadOptions options)
{
    options.closestStep = minRelativeSpan;
    return options;
}

std::vector<double> sweepFrequencies(const Design &d)
{
    if (const auto *m = std::get_if<MeasuredLoad>(&d.load))
        if (m->hasSamples())
            return m->samples->frequencies;
    return d.sweep.frequencies();
}

} // namespace smith::design
