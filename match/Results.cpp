/*
 * Turns game records into per-library results and prints them as a table or as JSON. Summarise
 * walks the records once, crediting each game to both libraries by each one's colour and
 * collecting faults, void games and saved games that could not be written. EloOf then estimates
 * the rating difference from library A's tally. ResultsTable and ResultsJson only read a
 * TMatchResults, and both take the move-time figures from Percentile.
 */
#include "match/Results.h"

#include "match/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A positive outcome is a win, a negative one a loss, and zero a draw.
void Count(TTally& tally, int outcome) {
    (outcome > 0 ? tally.Wins : outcome < 0 ? tally.Losses : tally.Draws) += 1;
}

// The inverse of the logistic expected-score curve: a score of 0.75 gives -400*log10(1/3) = +191,
// and 0.5 gives 0. It is infinite at 0 and 1, which EloOf keeps out.
double EloFromScore(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Millis(const std::vector<double>& values, double fraction) {
    // With no timings the cell shows "-" instead of a number.
    return values.empty() ? "-" : Format("%.1f", Percentile(values, fraction));
}

std::string Signed(const std::optional<double>& value) {
    return value ? Format("%+.0f", *value) : "-";
}

std::string Row(const std::string& label, const std::string& a, const std::string& b) {
    char text[160];
    // The label is left-aligned in 24 columns and each library's value right-aligned in 16.
    std::snprintf(text, sizeof text, "%-24s %16s %16s\n", label.c_str(), a.c_str(), b.c_str());
    return text;
}

std::string TallyText(const TTally& tally) {
    return std::to_string(tally.Wins) + "-" + std::to_string(tally.Draws) + "-" + std::to_string(tally.Losses);
}

std::string JsonNumber(const std::optional<double>& value) { return value ? Format("%.3f", *value) : "null"; }

std::string JsonTally(const TTally& tally) {
    return "{\"wins\":" + std::to_string(tally.Wins) + ",\"draws\":" + std::to_string(tally.Draws) +
           ",\"losses\":" + std::to_string(tally.Losses) + "}";
}

}  // namespace

double TLibraryResults::Score() const {
    return All.Games() ? (All.Wins + 0.5 * All.Draws) / All.Games() : 0;
}

double TLibraryResults::MeanDiscDifference() const { return All.Games() ? DiscDifference / All.Games() : 0; }

double Percentile(std::vector<double> values, double fraction) {
    // values is taken by copy, so sorting leaves the caller's list alone; an empty list gives 0.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 10 values, 0.5 gives rank 5 and 0.95 gives ceil(9.5) = 10, the largest;
    // 1.0 always gives the maximum.
    const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
    // Clamping to at least 1 makes a fraction of 0 return the smallest value instead of reading
    // before the start.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

TEloEstimate EloOf(const TTally& tally) {
    const int games = tally.Games();
    if (games == 0)
        return {};
    const double score = (tally.Wins + 0.5 * tally.Draws) / games;
    // All wins or all losses leave the estimate empty, since the difference would be infinite.
    if (score <= 0 || score >= 1)
        return {};
    // The spread of one game's score (1, 1/2, 0) around the mean.
    const double variance = (tally.Wins * std::pow(1 - score, 2) + tally.Draws * std::pow(0.5 - score, 2) +
                             tally.Losses * std::pow(score, 2)) /
                            games;
    // 1.959964 standard errors give the normal 95 % interval. For 6 wins, 0 draws and 4 losses:
    // score 0.6, variance (6*0.16+4*0.36)/10 = 0.24, margin 1.96*sqrt(0.024) = 0.304, difference
    // +70, bounds -150 and +389.
    const double margin = 1.959964 * std::sqrt(variance / games);
    TEloEstimate estimate;
    estimate.Difference = EloFromScore(score);
    // A bound is set only while its score stays strictly inside (0, 1); otherwise it stays unset
    // and the table prints -inf or +inf.
    if (score - margin > 0)
        estimate.Low = EloFromScore(score - margin);
    if (score + margin < 1)
        estimate.High = EloFromScore(score + margin);
    return estimate;
}

TMatchResults Summarise(const std::vector<TGameRecord>& records, const std::array<std::string, 2>& names) {
    TMatchResults results;
    results.Libraries[0].Name = names[0];
    results.Libraries[1].Name = names[1];
    for (const TGameRecord& game : records) {
        // Collected before the void check, so a file a void game could not write is still
        // reported.
        if (!game.Unsaved.empty())
            results.Unsaved.push_back(game.Unsaved);
        // Void games count in neither library's tallies nor in results.Games.
        if (!game.Void.empty()) {
            results.VoidGames.push_back("game " + std::to_string(game.Number) + ": " + game.Void);
            continue;
        }
        ++results.Games;
        for (int library = 0; library < 2; ++library) {
            // Library 0 is A, which is White when AWhite is set; otherwise library 1 is White.
            // colourIndex 0 is White's slot in the per-colour arrays.
            const bool white = (library == 0) == game.AWhite;
            const int colourIndex = white ? 0 : 1;
            // The outcome is given from White's side, so Black's is its negation.
            const int outcome = white ? game.Outcome() : -game.Outcome();
            TLibraryResults& own = results.Libraries[library];
            Count(own.All, outcome);
            Count(white ? own.AsWhite : own.AsBlack, outcome);
            const double whiteLead = double(game.WhiteDiscs) - double(game.BlackDiscs);
            own.DiscDifference += white ? whiteLead : -whiteLead;
            own.MoveMillis.insert(own.MoveMillis.end(), game.MoveMillis[colourIndex].begin(),
                                  game.MoveMillis[colourIndex].end());
            own.ToldMaxMillis = std::max(own.ToldMaxMillis, game.ToldMaxMillis[colourIndex]);
            // A fault is charged only to the library whose colour matches FaultSide, and it is
            // listed once for its game.
            if (game.Fault != TFault::None && (game.FaultSide == White) == white) {
                ++own.Faults[int(game.Fault)];
                results.Faults.push_back({game.Number, game.FaultMove, library, game.Fault, game.FaultDetail});
            }
        }
    }
    // Only A's tally is used, so a positive difference favours A.
    results.Elo = EloOf(results.Libraries[0].All);
    return results;
}

std::string ResultsTable(const TMatchResults& results) {
    const TLibraryResults& a = results.Libraries[0];
    const TLibraryResults& b = results.Libraries[1];
    std::string table = Row("", a.Name, b.Name);
    // both adds one row, applying the same formatter to A and to B.
    auto both = [&](const std::string& label, auto value) { table += Row(label, value(a), value(b)); };
    both("games", [](const TLibraryResults& l) { return std::to_string(l.All.Games()); });
    both("wins", [](const TLibraryResults& l) { return std::to_string(l.All.Wins); });
    both("draws", [](const TLibraryResults& l) { return std::to_string(l.All.Draws); });
    both("losses", [](const TLibraryResults& l) { return std::to_string(l.All.Losses); });
    both("  as White (W-D-L)", [](const TLibraryResults& l) { return TallyText(l.AsWhite); });
    both("  as Black (W-D-L)", [](const TLibraryResults& l) { return TallyText(l.AsBlack); });
    both("score", [](const TLibraryResults& l) { return Format("%.1f %%", 100 * l.Score()); });
    both("mean disc difference", [](const TLibraryResults& l) { return Format("%+.1f", l.MeanDiscDifference()); });
    both("ComputerMove median ms", [](const TLibraryResults& l) { return Millis(l.MoveMillis, 0.5); });
    both("ComputerMove 95% ms", [](const TLibraryResults& l) { return Millis(l.MoveMillis, 0.95); });
    both("ComputerMove max ms", [](const TLibraryResults& l) { return Millis(l.MoveMillis, 1.0); });
    both("OpponentMove max ms", [](const TLibraryResults& l) { return Format("%.1f", l.ToldMaxMillis); });
    both("answer faults", [](const TLibraryResults& l) {
        int total = 0;
        for (const int count : l.Faults)
            total += count;
        return std::to_string(total);
    });
    // Kinds are listed from 1, and only those that either library has, so a match without faults
    // shows just the total.
    for (int kind = 1; kind < FaultKinds; ++kind)
        if (a.Faults[kind] || b.Faults[kind])
            table += Row(std::string("  ") + FaultName(TFault(kind)), std::to_string(a.Faults[kind]),
                         std::to_string(b.Faults[kind]));
    table += "Elo difference " + a.Name + " - " + b.Name + ": ";
    // The difference is unset when A scored 0 % or 100 % or no game counted, and then A's score is
    // printed instead.
    if (results.Elo.Difference)
        table += Signed(results.Elo.Difference) + " (95 % interval " +
                 (results.Elo.Low ? Signed(results.Elo.Low) : "-inf") + " .. " +
                 (results.Elo.High ? Signed(results.Elo.High) : "+inf") + ")\n";
    else
        table += "not finite at a score of " + Format("%.1f %%", 100 * a.Score()) + "\n";
    for (const TFaultEntry& fault : results.Faults)
        table += "game " + std::to_string(fault.Game) + ", move " + std::to_string(fault.Move) + ": " +
                 results.Libraries[fault.Library].Name + " " + FaultName(fault.Kind) + " " + fault.Detail + "\n";
    for (const std::string& game : results.VoidGames)
        table += "no result for " + game + "\n";
    for (const std::string& path : results.Unsaved)
        table += "could not write " + path + "\n";
    return table;
}

std::string ResultsJson(const TMatchResults& results, const std::string& more) {
    std::string json = "{\"games\":" + std::to_string(results.Games) + ",\"libraries\":[";
    for (int index = 0; index < 2; ++index) {
        const TLibraryResults& l = results.Libraries[index];
        // Without timings the three figures are written as JSON null, not 0.
        const bool timed = !l.MoveMillis.empty();
        json += std::string(index ? "," : "") + "{\"name\":" + JsonString(l.Name) + ",\"games\":" +
                std::to_string(l.All.Games()) + ",\"all\":" + JsonTally(l.All) + ",\"asWhite\":" +
                JsonTally(l.AsWhite) + ",\"asBlack\":" + JsonTally(l.AsBlack) + ",\"score\":" +
                Format("%.4f", l.Score()) + ",\"meanDiscDifference\":" + Format("%.3f", l.MeanDiscDifference()) +
                ",\"computerMoveMs\":{\"median\":" +
                JsonNumber(timed ? std::optional(Percentile(l.MoveMillis, 0.5)) : std::nullopt) +
                ",\"p95\":" + JsonNumber(timed ? std::optional(Percentile(l.MoveMillis, 0.95)) : std::nullopt) +
                ",\"max\":" + JsonNumber(timed ? std::optional(Percentile(l.MoveMillis, 1.0)) : std::nullopt) +
                "},\"opponentMoveMaxMs\":" + Format("%.3f", l.ToldMaxMillis) + ",\"faults\":{";
        for (int kind = 1; kind < FaultKinds; ++kind)
            json += std::string(kind > 1 ? "," : "") + "\"" + FaultName(TFault(kind)) +
                    "\":" + std::to_string(l.Faults[kind]);
        json += "}}";
    }
    json += "],\"elo\":{\"difference\":" + JsonNumber(results.Elo.Difference) +
            ",\"low\":" + JsonNumber(results.Elo.Low) + ",\"high\":" + JsonNumber(results.Elo.High) +
            "},\"faultList\":[";
    for (std::size_t index = 0; index < results.Faults.size(); ++index) {
        const TFaultEntry& fault = results.Faults[index];
        json += std::string(index ? "," : "") + "{\"game\":" + std::to_string(fault.Game) +
                ",\"move\":" + std::to_string(fault.Move) +
                ",\"library\":" + JsonString(results.Libraries[fault.Library].Name) +
                ",\"kind\":" + JsonString(FaultName(fault.Kind)) + ",\"detail\":" + JsonString(fault.Detail) + "}";
    }
    json += "],\"voidGames\":[";
    for (std::size_t index = 0; index < results.VoidGames.size(); ++index)
        json += std::string(index ? "," : "") + JsonString(results.VoidGames[index]);
    // more, when given, holds extra members (such as a shard's games) placed after voidGames
    // inside the same object, so it must start with a quoted name and carry no outer braces.
    return json + "]" + (more.empty() ? "" : "," + more) + "}\n";
}
