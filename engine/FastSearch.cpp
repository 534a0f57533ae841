/*
 * Runs the root search: FastSearchRoot turns the board and its root records into bit-set form,
 * then runs one RootIteration per depth. In each iteration the calling thread and any helper
 * threads take root moves from a shared counter. Each thread searches its move with its own
 * Worker's alpha-beta Node, and all Workers share one transposition table kept in process-wide
 * storage. Per-move results are recorded under a lock: the best exact move becomes the result, and
 * the iteration's order seeds the next one. A stop flag makes every node return at once, and a
 * partial iteration counts only under the rule in FastSearchRoot.
 */
#include "engine/FastSearch.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/FastBoard.h"
#include "engine/ReferenceSearch.h"
#include "engine/TransTable.h"

namespace engine {

namespace {

// One past kScoreBound: the open end of the root windows and the starting value of each node's
// best.
constexpr int kInf = kScoreBound + 1;
// Moves per worker stack. A node writes its list at top and its children write from top + n, so
// the whole line of lists from root to leaf shares these 65536 slots. Records that do not fit are
// dropped and flagged as overflow.
constexpr int kMoveBuffer = 1 << 16;
constexpr int kMaxThreads = 8;
constexpr int kTableBucketBits = 18;  // 256 Ki buckets of 64 bytes: 16 MB

// The ordering keys rank the table's move above killers, and killers above history scores. History
// is halved before it reaches kHistoryLimit, so it stays below both killer keys.
constexpr int kKeyHashMove = 1 << 30;
constexpr int kKeyKiller0 = 1 << 27;
constexpr int kKeyKiller1 = 1 << 26;
constexpr int kHistoryLimit = 1 << 25;

// One search thread's working storage, reused from call to call.
class Worker
{
public:
    Worker()
        : m_moves(new FastMove[kMoveBuffer]), m_keys(new int[kMoveBuffer]), m_index(new uint16_t[kMoveBuffer])
    {
    }

    // Called once per root search for each worker used. Killers and history start empty for every
    // search, while node counts add up over all of that search's iterations.
    void Reset(TransTable* tt, const std::atomic<bool>* stop)
    {
        m_tt = tt;
        m_stop = stop;
        m_nodes = 0;
        m_aborted = false;
        m_overflow = false;
        std::fill(&m_killers[0][0], &m_killers[0][0] + kMaxPly * 2, uint16_t{0});
        std::fill(&m_history[0][0][0], &m_history[0][0][0] + 2 * kCellCount * kCellCount, 0);
    }

    // Negamax with alpha-beta; fail-soft. Its value inside (alpha, beta) is exact.
    int Node(FastPos& p, int colour, int depth, int ply, int alpha, int beta, int top);

    uint64_t Nodes() const { return m_nodes; }
    bool Aborted() const { return m_aborted; }
    bool Overflow() const { return m_overflow; }

private:
    void RememberCutoff(int colour, int ply, int depth, const FastMove& m);

    std::unique_ptr<FastMove[]> m_moves;
    std::unique_ptr<int[]> m_keys;
    std::unique_ptr<uint16_t[]> m_index;  // generation index of each move
    // The two quiet moves per ply that last caused a cutoff, packed as from << 8 | to. An entry of
    // 0 matches no move, since cell 0 is outside kPlayingMask.
    uint16_t m_killers[kMaxPly][2];
    // Per colour, from cell and to cell: the sum of depth squared over the quiet cutoffs made by
    // that move.
    int m_history[2][kCellCount][kCellCount];
    TransTable* m_tt = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    uint64_t m_nodes = 0;
    bool m_aborted = false;
    bool m_overflow = false;
};

// Only quiet moves are remembered, since captures are already ordered by what they take. A move
// that is already the first killer is not copied into both slots. Reaching the limit halves every
// entry, which keeps their relative order while bounding the keys.
void Worker::RememberCutoff(int colour, int ply, int depth, const FastMove& m)
{
    if (m.captures)
        return;
    const uint16_t key = static_cast<uint16_t>(m.from << 8 | m.to);
    if (m_killers[ply][0] != key) {
        m_killers[ply][1] = m_killers[ply][0];
        m_killers[ply][0] = key;
    }
    int& h = m_history[colour][m.from][m.to];
    // A cutoff at depth 3 adds 9 and one at depth 1 adds 1, so cutoffs nearer the root weigh more.
    h += depth * depth;
    if (h >= kHistoryLimit)
        for (auto& a : m_history)
            for (auto& b : a)
                for (int& v : b)
                    v /= 2;
}

int Worker::Node(FastPos& p, int colour, int depth, int ply, int alpha, int beta, int top)
{
    // The node is counted before the stop check, so an aborted node still appears in Nodes(). Once
    // aborted, every later call returns 0 at once and its callers discard the value.
    ++m_nodes;
    if (m_aborted || (m_stop && m_stop->load(std::memory_order_relaxed))) {
        m_aborted = true;
        return 0;
    }
    // The killer table ends at kMaxPly, so a node that deep is evaluated statically.
    if (ply >= kMaxPly)
        return EvaluateFast(p, colour);
    int d = depth;
    // Below the nominal depth the search goes on only through captures. Every such depth is
    // searched and stored as depth 0, so a capture-only position is one table entry whatever depth
    // led to it.
    if (d <= 0) {
        if (!HasCapture(p, colour))
            return EvaluateFast(p, colour);
        d = 0;
    }

    TTProbe probe;
    // ply goes with the probe so that win and loss scores are kept relative to the node. A stored
    // bound that already decides the window returns without generating any moves; otherwise
    // probe.move, a generation index, is ordered first.
    m_tt->Probe(p, colour, d, ply, probe);
    if (probe.hit) {
        if (probe.bound == kBoundExact || (probe.bound == kBoundLower && probe.score >= beta) ||
            (probe.bound == kBoundUpper && probe.score <= alpha))
            return probe.score;
    }

    FastMove* moves = m_moves.get() + top;
    const int room = kMoveBuffer - top;
    const int n = d > 0 ? GenerateFastMoves(p, colour, moves, room, &m_overflow)
                        : GenerateFastCaptures(p, colour, moves, room, &m_overflow);
    // With no move the side to move has lost, and a nearer loss scores lower (at ply 3 it is 3 -
    // kScoreBound). The search therefore puts off losses and hurries wins.
    if (n == 0)
        return ply - kScoreBound;

    int* keys = m_keys.get() + top;
    uint16_t* index = m_index.get() + top;
    const uint16_t killer0 = m_killers[ply][0];
    const uint16_t killer1 = m_killers[ply][1];
    // Keys are computed before any reordering, so i is still the generation index that the table
    // stored.
    for (int i = 0; i < n; ++i) {
        const FastMove& m = moves[i];
        index[i] = static_cast<uint16_t>(i);
        int key;
        if (i == probe.move) {
            key = kKeyHashMove;
        } else if (m.captures) {
            // A capture's key is its figure count times 256 plus the kings it takes. Two men give
            // 512 and a man plus a king give 513, so more figures always come first and kings
            // break ties.
            key = (m.captures << 8) + __builtin_popcountll(m.oppXor & p.kings);
        } else {
            const uint16_t mk = static_cast<uint16_t>(m.from << 8 | m.to);
            key = mk == killer0 ? kKeyKiller0 : mk == killer1 ? kKeyKiller1 : m_history[colour][m.from][m.to];
            // A crowning quiet move is raised by kKeyKiller1, above the quiet moves that only have
            // a history score.
            if (m.promote)
                key += kKeyKiller1;
        }
        keys[i] = key;
    }

    int best = -kInf;
    int bestIndex = -1;
    int a = alpha;
    // A lazy selection sort: each step brings the best-keyed remaining move forward, so after an
    // early cutoff the rest are never sorted. index travels with each move, so bestIndex is still
    // a generation index.
    for (int i = 0; i < n; ++i) {
        int pick = i;
        for (int k = i + 1; k < n; ++k)
            if (keys[k] > keys[pick])
                pick = k;
        if (pick != i) {
            std::swap(moves[i], moves[pick]);
            std::swap(keys[i], keys[pick]);
            std::swap(index[i], index[pick]);
        }
        const FastMove& m = moves[i];
        ApplyMove(p, colour, m);
        // The child's window is this one negated and swapped, and it narrows as a rises. The
        // child's list starts after this node's n moves.
        const int score = -Node(p, colour ^ 1, depth - 1, ply + 1, -beta, -a, top + n);
        // Applying the same record again restores p before the next move, and also before an abort
        // return.
        ApplyMove(p, colour, m);
        // An aborted child's score means nothing; returning before Store keeps it out of the
        // table.
        if (m_aborted)
            return 0;
        if (score > best) {
            best = score;
            bestIndex = index[i];
            if (score > a) {
                a = score;
                // This is a fail-soft cutoff: best may exceed beta and is returned as it stands. A
                // quiet move that causes it feeds the killers and the history.
                if (score >= beta) {
                    RememberCutoff(colour, ply, depth, m);
                    break;
                }
            }
        }
    }
    // Example with alpha 10 and beta 20: a best of 25 stores a lower bound, 15 stores an exact
    // score, and 10 stores an upper bound. The entry is stored at d, the same depth the probe
    // used.
    const int bound = best >= beta ? kBoundLower : best > alpha ? kBoundExact : kBoundUpper;
    m_tt->Store(p, colour, d, ply, best, bound, bestIndex);
    return best;
}

// Larger means better known, which NextOrder relies on when it sorts exact scores before upper
// bounds and upper bounds before pending moves.
enum RootStatus : int { kPending = 0, kUpperBound = 1, kExact = 2 };

// One iteration over the root moves, shared by the threads.
class RootIteration
{
public:
    RootIteration(const FastPos& root, int colour, int depth, const std::vector<FastMove>& moves,
                  const std::vector<int>& order)
        : m_root(root),
          m_colour(colour),
          m_depth(depth),
          m_moves(moves),
          m_order(order),
          m_status(moves.size(), kPending),
          m_value(moves.size(), 0)
    {
    }

    // Each thread loops, taking the next position of m_order from the shared counter, so each root
    // move is searched by one thread whatever the thread count. Its alpha comes from the results
    // recorded so far, so later moves get narrower windows. Results and the abort flag are written
    // under the mutex; an aborted worker records nothing more and stops.
    void Work(Worker& w)
    {
        const int n = static_cast<int>(m_moves.size());
        for (;;) {
            const int pos = m_next.fetch_add(1, std::memory_order_relaxed);
            if (pos >= n)
                return;
            const int j = m_order[pos];
            const int alpha = AlphaFor(j);
            FastPos p = m_root;
            ApplyMove(p, m_colour, m_moves[j]);
            // This is the root window (alpha, +infinity) seen from the child. The call uses ply 1
            // and top 0, since each worker has its own move stack.
            const int v = -w.Node(p, m_colour ^ 1, m_depth - 1, 1, -kInf, -alpha, 0);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (w.Aborted()) {
                m_aborted = true;
                return;
            }
            // A value not above alpha only bounds the move from above.
            m_status[j] = v > alpha ? kExact : kUpperBound;
            m_value[j] = v;
        }
    }

    bool Aborted() const { return m_aborted; }

    // The first root move, in generation order, with the highest exact score; -1 if none.
    int Best() const
    {
        // Strict > keeps the lowest generation index among equal exact scores, which is the move
        // the reference root keeps.
        int best = -1;
        for (size_t j = 0; j < m_status.size(); ++j)
            if (m_status[j] == kExact && (best < 0 || m_value[j] > m_value[best]))
                best = static_cast<int>(j);
        return best;
    }
    int Value(int j) const { return m_value[j]; }
    int Status(int j) const { return m_status[j]; }

    // The order for the next iteration: the best move first, then the moves with exact
    // scores, best first, then the others; generation order among equals.
    std::vector<int> NextOrder() const
    {
        std::vector<int> order(m_moves.size());
        for (size_t j = 0; j < order.size(); ++j)
            order[j] = static_cast<int>(j);
        const int best = Best();
        // stable_sort over generation order keeps generation order among equal keys. Upper-bound
        // values are compared as well, which only serves as an ordering hint.
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            if ((x == best) != (y == best))
                return x == best;
            if (m_status[x] != m_status[y])
                return m_status[x] > m_status[y];
            return m_value[x] > m_value[y];
        });
        return order;
    }

private:
    // Root moves already searched exactly bound the window: a move must beat those
    // earlier in generation order and at least equal those later.
    int AlphaFor(int j)
    {
        // Example: move 2 is exact at 40. For move 1, which is earlier in generation order, alpha
        // is 39, so a score of 40 is still exact and wins Best by coming first. For move 5, alpha
        // is 40, so it must reach 41 to count.
        std::lock_guard<std::mutex> lock(m_mutex);
        int alpha = -kInf;
        for (size_t k = 0; k < m_status.size(); ++k)
            if (m_status[k] == kExact)
                alpha = std::max(alpha, static_cast<int>(k) < j ? m_value[k] : m_value[k] - 1);
        return alpha;
    }

    const FastPos m_root;
    const int m_colour;
    const int m_depth;
    const std::vector<FastMove>& m_moves;
    const std::vector<int>& m_order;
    // The next position in m_order to hand out; fetch_add gives each position to a single thread.
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::vector<int> m_status;
    std::vector<int> m_value;
    bool m_aborted = false;
};

// Working storage kept for the whole process, like the move stack.
struct SearchStorage
{
    std::mutex callMutex;  // one search at a time
    std::unique_ptr<TransTable> table;
    std::vector<std::unique_ptr<Worker>> workers;
};

// A function-local static is built once, on first use, even when several threads call this.
SearchStorage& Storage()
{
    static SearchStorage storage;
    return storage;
}

}  // namespace

int DefaultSearchThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw), 1, kMaxThreads);
}

FastSearchResult FastSearchRoot(const EngineBoard& board, int side, int depth, const MoveRecord* moves,
                                int count, const FastSearchOptions& options)
{
    FastSearchResult result;
    // With no moves the index stays -1. A single move is returned at once, without a search.
    if (count <= 0 || !moves)
        return result;
    result.index = 0;  // the first legal move, until something better is known
    if (count == 1)
        return result;
    depth = std::min(depth, kTTMaxDepth);

    SearchStorage& st = Storage();
    // Held for the whole search, since the table and the workers are shared by every call.
    std::lock_guard<std::mutex> callLock(st.callMutex);
    if (!st.table)
        st.table = std::make_unique<TransTable>(kTableBucketBits);
    st.table->NewSearch();
    const int threads = std::clamp(options.threads, 1, kMaxThreads);
    // Workers are only ever added. A call with fewer threads leaves the extra workers idle, and
    // they are neither reset nor counted.
    while (static_cast<int>(st.workers.size()) < threads)
        st.workers.push_back(std::make_unique<Worker>());
    for (int t = 0; t < threads; ++t)
        st.workers[t]->Reset(st.table.get(), options.stop);

    const int colour = side == kSideWhite ? 0 : 1;
    const FastPos root = FastPosFromBoard(board);
    std::vector<FastMove> rootMoves(count);
    for (int j = 0; j < count; ++j)
        rootMoves[j] = FastMoveFromRecord(root, moves[j]);
    std::vector<int> order(count);
    for (int j = 0; j < count; ++j)
        order[j] = j;

    const int first = options.iterativeDeepening ? std::min(1, depth) : depth;
    // A search of depth 1 or less is over long before helper threads would be running: it
    // runs on this thread alone. A deeper single iteration shares out its moves at once.
    uint64_t lastIterationNodes = (first == depth && depth > 1) ? options.parallelFrom : 0;
    for (int d = first; d <= depth; ++d) {
        RootIteration iteration(root, colour, d, rootMoves, order);
        // Example with parallelFrom 20000: if depth 4 visited 15000 positions, depth 5 runs on
        // this thread alone, but after 30000 it gets every thread. A parallelFrom of 0 always uses
        // them all.
        const int used = lastIterationNodes >= options.parallelFrom ? threads : 1;
        uint64_t nodesBefore = 0;
        for (int t = 0; t < threads; ++t)
            nodesBefore += st.workers[t]->Nodes();
        std::vector<std::thread> helpers;
        try {
            // t is captured by value, so each helper uses its own worker; worker 0 belongs to this
            // thread.
            for (int t = 1; t < used; ++t)
                helpers.emplace_back([&iteration, &st, t] { iteration.Work(*st.workers[t]); });
        } catch (...) {
            // Fewer threads: the ones running share out all the root moves anyway.
        }
        // This thread works as well, then joins the helpers, so every result is final before it is
        // read.
        iteration.Work(*st.workers[0]);
        for (std::thread& h : helpers)
            h.join();
        result.threadsUsed = std::max(result.threadsUsed, 1 + static_cast<int>(helpers.size()));
        lastIterationNodes = 0;
        for (int t = 0; t < threads; ++t)
            lastIterationNodes += st.workers[t]->Nodes();
        lastIterationNodes -= nodesBefore;

        const int best = iteration.Best();
        if (iteration.Aborted()) {
            // Stopped. This iteration's best counts once the move that led the last one
            // has been searched in it; otherwise the last completed iteration stands.
            if (best >= 0 && (!result.searched || iteration.Status(order[0]) == kExact)) {
                result.index = best;
                result.score = iteration.Value(best);
                result.searched = true;
            }
            break;
        }
        result.index = best;
        result.score = iteration.Value(best);
        result.searched = true;
        result.depthDone = d;
        result.complete = d == depth;
        // The next iteration starts with this one's best move and exact scores, so early moves set
        // high alphas.
        order = iteration.NextOrder();
    }
    // Summed over the workers reset for this call, across all of its iterations.
    for (int t = 0; t < threads; ++t) {
        result.nodes += st.workers[t]->Nodes();
        result.overflow = result.overflow || st.workers[t]->Overflow();
    }
    return result;
}

}  // namespace engine
