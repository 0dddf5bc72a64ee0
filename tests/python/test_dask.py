"""Ten million points converted by a Dask cluster of two worker processes, each partition by a
pickled Transformer: the same bytes as one process, the infinities of refused points included."""

import dask.dataframe as dask_dataframe
import distributed
import numpy as np
import pandas as pd
import quelbex

ROWS = 10_000_000


def points():
    """Deterministic points over the Czech Republic's bounding box; the ČÚZK table refuses those
    beyond the border, and a few inputs are NaN or infinite."""
    rng = np.random.default_rng(20260101)
    frame = pd.DataFrame({"lat": rng.uniform(48.5, 51.1, ROWS), "lon": rng.uniform(12.0, 18.9, ROWS)})
    frame.loc[::999_983, "lat"] = np.nan
    frame.loc[7::1_000_003, "lon"] = np.inf
    return frame


def same_bytes(a, b):
    return np.array_equal(np.ascontiguousarray(a).view(np.uint64), np.ascontiguousarray(b).view(np.uint64))


def test_a_cluster_gives_the_bytes_of_one_process():
    frame = points()
    transformer = quelbex.Transformer.from_crs("EPSG:4258", "EPSG:5514", always_xy=True, method="cuzk")

    # Defined here, so that it travels to the workers by value; the Transformer goes pickled.
    def convert(part, t):
        east, north = t.transform(part["lon"].to_numpy(), part["lat"].to_numpy())
        return pd.DataFrame({"east": east, "north": north}, index=part.index)

    meta = pd.DataFrame({"east": pd.Series(dtype="f8"), "north": pd.Series(dtype="f8")})
    with distributed.LocalCluster(
        n_workers=2, processes=True, threads_per_worker=1, host="127.0.0.1", dashboard_address=None
    ) as cluster, distributed.Client(cluster) as client:
        parts = dask_dataframe.from_pandas(frame, npartitions=8)
        result = parts.map_partitions(convert, transformer, meta=meta).compute()
        workers = client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 2

    east, north = transformer.transform(frame["lon"].to_numpy(), frame["lat"].to_numpy())
    assert len(result) == ROWS and (result.index == frame.index).all()
    assert same_bytes(result["east"].to_numpy(), east)
    assert same_bytes(result["north"].to_numpy(), north)
    refused = np.isinf(east)
    assert refused.sum() > ROWS // 10 and np.isfinite(east[~refused]).all()
