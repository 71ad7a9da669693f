import os
from typing import Any, Dict, Iterable, List, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

_Path = Union[str, os.PathLike[str]]
_Kind = Union[int, str, None]

__version__: str
SCHEMA_VERSION: int
ITEMS: Tuple[str, ...]

class TavError(Exception):
    file: Optional[str]
    line: Optional[int]
    reason: str

class RunWarning(UserWarning): ...
class GridWarning(UserWarning): ...

class Plant:
    @property
    def path(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def identification(self) -> List[str]: ...
    @property
    def blocks(self) -> npt.NDArray[np.float32]: ...
    @property
    def nld(self) -> float: ...
    @property
    def potential_rooting_depth(self) -> float: ...
    @property
    def nominated_height(self) -> float: ...
    @property
    def optdu(self) -> float: ...
    @property
    def sumdu(self) -> float: ...
    @property
    def petcf(self) -> float: ...
    @property
    def perennial(self) -> bool: ...

class Soil:
    @property
    def path(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def site_name(self) -> Optional[str]: ...
    @property
    def items(self) -> Dict[int, float]: ...

class Climate:
    @property
    def path(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def kind(self) -> Optional[int]: ...
    @property
    def site_name(self) -> str: ...
    @property
    def periods(self) -> List[str]: ...
    @property
    def items(self) -> Dict[str, npt.NDArray[np.float32]]: ...
    rain: npt.NDArray[np.float32]
    evap: npt.NDArray[np.float32]
    irrig: npt.NDArray[np.float32]
    flood: npt.NDArray[np.float32]
    daylength: npt.NDArray[np.float32]
    solar: npt.NDArray[np.float32]
    tmax: npt.NDArray[np.float32]
    tmin: npt.NDArray[np.float32]
    tlow: npt.NDArray[np.float32]
    wind: npt.NDArray[np.float32]
    wind_max: npt.NDArray[np.float32]

def read_plant(path: _Path) -> Plant: ...
def read_soil(path: _Path) -> Soil: ...
def read_climate(path: _Path) -> Climate: ...
def predict(plant: Plant, soil: Soil, climate: Climate, kind: _Kind = ...) -> Dict[str, Any]: ...
def predict_batch(
    plants: Union[Plant, Sequence[Plant], None] = ...,
    soils: Union[Soil, Sequence[Soil], None] = ...,
    climates: Union[Climate, Sequence[Climate], None] = ...,
    *,
    runs: Optional[Iterable[Tuple[Plant, Soil, Climate]]] = ...,
    run_list: Optional[_Path] = ...,
    plant_dir: _Path = ...,
    kind: _Kind = ...,
    jobs: Optional[int] = ...,
    table: Literal["seasons", "calendar", "runs"] = ...,
    as_frame: Optional[bool] = ...,
) -> Any: ...
def predict_grid(
    items: Mapping[str, npt.ArrayLike],
    plant: Plant,
    soil: Union[Soil, Mapping[Any, Soil]],
    kind: Union[int, str],
    start: int = ...,
    latitude: Optional[npt.ArrayLike] = ...,
    jobs: Optional[int] = ...,
    soil_classes: Optional[npt.ArrayLike] = ...,
) -> Dict[str, npt.NDArray[np.float32]]: ...
def predict_dataset(
    ds: Any,
    plant: Plant,
    soil: Union[Soil, Mapping[Any, Soil]],
    kind: _Kind = ...,
    start: Optional[int] = ...,
    jobs: Optional[int] = ...,
) -> Any: ...
